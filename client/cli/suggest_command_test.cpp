// kalvoro-tool suggest over the sample encyclopedia, as a script reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli/tool_runs.h"
#include "testing/test_folders.h"

namespace kalvoro {
namespace {

namespace fs = std::filesystem;
using cli_testing::RunTool;

// Runs the tool as a separate command over one copy of the sample database, made once and shared
// by the tests. They rely on its exact titles and link counts, so a change to the sample data can
// change the expected lines.
class SuggestCommandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* programs = std::getenv("KALVORO_APP_DIR");
    // Returning here leaves folder_ empty, which is the signal SetUp reads to skip each test.
    if (!programs || !fs::exists(fs::path(programs) / "DB" / "kalvoro.db")) return;
    // The folder is named only once the database is known to exist; set earlier, it would let the
    // tests run against an empty folder.
    folder_ = testing::NewTestFolder("suggest_sample");
    fs::copy(fs::path(programs) / "DB", fs::path(folder_) / "DB", fs::copy_options::recursive);
  }
  void SetUp() override {
    if (folder_.empty()) GTEST_SKIP() << "the sample encyclopedia is not built in the program folder";
  }

  static std::string folder_;
};

std::string SuggestCommandTest::folder_;

// Compares the whole output, so order, tabs and line ends all count, and an extra line fails the
// case.
TEST_F(SuggestCommandTest, SuggestsWhatTheReaderMeant) {
  struct Case {
    const char* why;
    const char* typed;
    const char* lines;  // what the tool prints, at most three lines asked for
  };
  // Each row exercises one way a typed query can differ from a title. In the row typed "[hfv", the
  // keys [, h, f and v carry х, р, а and м on the Russian layout, which gives ХРАМ.
  const Case cases[] = {
      {"the exact title first, then beginnings", "колокол", "КОЛОКОЛ\nКОЛОКОЛЬНЯ\n"},
      {"a beginning", "пасх", "ПАСХА\nПАСХАЛИЯ\n"},
      {"a word of the title, the most linked first", "календарь", "КАЛЕНДАРЬ\nЮЛИАНСКИЙ КАЛЕНДАРЬ\nГРИГОРИАНСКИЙ КАЛЕНДАРЬ\n"},
      {"words in another order", "волга река", "РЕКА ВОЛГА\n"},
      {"other forms of the words", "календаря юлианского", "ЮЛИАНСКИЙ КАЛЕНДАРЬ\n"},
      {"other forms in another order", "грамоты берестяной", "БЕРЕСТЯНЫЕ ГРАМОТЫ\n"},
      {"a redirect: its target, then the redirect", "волга", "РЕКА ВОЛГА\tВОЛГА\n"},
      {"redirects beside their targets, the most linked first", "поуч сад", "ПОУЧЕНИЯ САДОВНИКА 3\tПОУЧ САД 3\nПОУЧЕНИЯ САДОВНИКА 1\tПОУЧ САД 1\nПОУЧЕНИЯ САДОВНИКА 2\tПОУЧ САД 2\n"},
      {"е for ё", "елка", "ЁЛКА\n"},
      {"ё typed, quotes", "«Ёлка»", "ЁЛКА\n"},
      {"case, hyphen, stress mark", "Кре\xCC\x81щение-господне", "КРЕЩЕНИЕ ГОСПОДНЕ\n"},
      {"Russian typed on the Latin layout", "[hfv", "ХРАМ\n"},
      {"Russian typed on the Latin layout, shifted", "Ktnjgbcm", "ЛЕТОПИСЬ\n"},
      {"Latin typed on the Russian layout", "лфдмщкщ", "KALVORO, ЭНЦИКЛОПЕДИЯ\n"},
      {"a Latin title", "kalvoro", "KALVORO, ЭНЦИКЛОПЕДИЯ\n"},
      {"a wrong letter inside", "калокол", "КОЛОКОЛ\nКОЛОКОЛЬНЯ\n"},
      {"a wrong first letter", "цупол", "КУПОЛ\n"},
      {"a wrong last letter", "купоо", "КУПОЛ\n"},
      {"a missing letter", "летопсь", "ЛЕТОПИСЬ\n"},
      {"two swapped letters", "моансытрь", "МОНАСТЫРЬ\n"},
      {"a title of one character, then its beginnings by links", "1", "1\n1 ЯНВАРЯ\n1 Г. ДО Н.Э.\n"},
      {"digits", "105", "1054\n"},
  };
  // The limit of 3 cuts longer answers, so a row with three lines shows the top of the ranking and
  // one with fewer shows everything found.
  for (const Case& c : cases) {
    const ProcessResult result = RunTool({"suggest", folder_, c.typed, "--limit", "3"});
    EXPECT_EQ(result.exitCode, 0) << c.why;
    EXPECT_EQ(result.output, c.lines) << c.why << ": " << c.typed;
  }
}

// Separates the two failures by exit status: 1 for a valid query with no suggestion, 2 for
// arguments the command rejects.
TEST_F(SuggestCommandTest, NothingSuggestedAndWrongArgumentsAreTold) {
  const ProcessResult none = RunTool({"suggest", folder_, "zzzqqq"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.output, "");
  // The query is missing here; the next two runs give a limit below 1 and a folder that does not
  // exist.
  EXPECT_EQ(RunTool({"suggest", folder_}).exitCode, 2);
  EXPECT_EQ(RunTool({"suggest", folder_, "храм", "--limit", "0"}).exitCode, 2);
  EXPECT_EQ(RunTool({"suggest", folder_ + "missing", "храм"}).exitCode, 2);
  const ProcessResult ten = RunTool({"suggest", folder_, "1"});
  EXPECT_EQ(std::count(ten.output.begin(), ten.output.end(), '\n'), 10);  // ten by default
}

// The offer must appear after a search without hits and stay away after one that found something.
TEST_F(SuggestCommandTest, ASearchThatFindsNothingOffersTheMendedQuery) {
  // The first word has a wrong letter and the second was typed on the Latin layout, where the
  // comma key carries б, so one query needs both kinds of mending.
  const ProcessResult search = RunTool({"search", folder_, "калокол ,kfujdtcn"});
  EXPECT_EQ(search.exitCode, 1);
  EXPECT_NE(search.output.find("Возможно, вы имели в виду: колокол благовест\n"), std::string::npos) << search.output;
  const ProcessResult found = RunTool({"search", folder_, "колокол"});
  EXPECT_EQ(found.exitCode, 0);
  EXPECT_EQ(found.output.find("Возможно"), std::string::npos);
}

TEST_F(SuggestCommandTest, InfoNamesTheTenMostLinked) {
  const ProcessResult info = RunTool({"info", folder_});
  ASSERT_EQ(info.exitCode, 0) << info.output;
  const size_t most = info.output.find("most linked:\n");
  ASSERT_NE(most, std::string::npos) << info.output;
  const std::string list = info.output.substr(most);
  // rfind with position 0 matches only at the start, so the heading and the first three entries
  // must open the list in this order.
  EXPECT_EQ(list.rfind("most linked:\n  370\tСТАРЫЙ СТИЛЬ\n  368\tКАЛЕНДАРЬ\n  27\tХРОНОЛОГИЯ\n", 0), 0u) << list;
  // Eleven line ends are the heading and ten entries, so nothing may follow the list in the
  // output.
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 11);
}

}  // namespace
}  // namespace kalvoro
