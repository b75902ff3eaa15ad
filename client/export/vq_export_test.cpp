/*
 * Checks the line builder alone, then runs whole exports with the packer from the fixture's
 * program folder. The main export tests share four articles and compare the outcome, the message
 * and the files left behind with lines rebuilt by the same formatter and line builder. Failures
 * are brought about by removing the packer or blocking its output file, a cancel by the progress
 * object; a last fixture adds no articles.
 */
#include "export/vq_export.h"

#include <gtest/gtest.h>

#include <sstream>

#include "export/article_loop.h"
#include "text/cp1251_literal.h"
#include "store/program_folder.h"
#include "text/error.h"
#include "export/export_fixture.h"
#include "export/run_and_wait.h"

namespace kalvoro {
namespace {

using namespace literals;
namespace fs = std::filesystem;

TEST(VqSourceLineTest, FlattensEveryLineBreakOfTheEntryToOneSpace) {
  struct Case {
    std::string_view title, entry, line;
  };
  // Each CR and each LF gives its own space, so a CR LF gives two; the break at the end of the
  // second entry leaves two spaces before the closing CR LF.
  const Case cases[] = {
      {"A", "one\r\ntwo", "A  one  two\r\n"},
      {"A", "one\rtwo\nthree\r\n", "A  one two three  \r\n"},
      {"A", "", "A  \r\n"},
      {"\xC0\xC1", "\xE0\r\n\r\n\xE1", "\xC0\xC1  \xE0    \xE1\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(VqSourceLine(c.title, c.entry), c.line) << c.entry;
}

// Output lines of a program, without their line ends.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A last line without LF still counts, and empty text gives no lines.
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class VqExportTest : public ExportFixture {
 protected:
  VqExportTest() {
    // Inserted out of order: the lexicon comes out sorted all the same.
    AddArticle({.title = "ЯБЛОКО"_cp, .text = "Плод.\r\nСм. ((Буква))"_cp, .status = "1"});
    AddArticle({.title = "ВОДА"_cp, .text = "''Жидкость'' @1@"_cp});
    AddArticle({.title = "АИСТ"_cp, .text = "", .redirect = "1"});
    AddArticle({.title = "БУКВА"_cp, .text = "* один\r\n* два"_cp});
    AddPicture(1, "Рисунок"_cp, true, true);
  }

  ExportResult Export(RecordingProgress& progress, bool keepText = false) {
    VqExport exporter(Data(), RenderSettings{.site_address = "http://site"}, Programs());
    return exporter.Run(progress, keepText);
  }

  std::string Packer(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"vqpack"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const auto result = RunAndWait(Programs(), Data().AppFolder(), command);
    // ASSERT macros need a void function, so a failure is only recorded here; when the packer did
    // not start, the caller gets an empty string.
    EXPECT_TRUE(result && result->succeeded);
    return result ? result->output : "";
  }

  const std::vector<std::string> sorted_ = Texts({"АИСТ"_cp, "БУКВА"_cp, "ВОДА"_cp, "ЯБЛОКО"_cp});
};

TEST_F(VqExportTest, PacksOneSortedEntryPerArticleEqualToTheLexiconPage) {
  // The working folder elsewhere does not move the packer's files.
  const fs::path start = fs::current_path();
  fs::current_path(fs::temp_directory_path());
  RecordingProgress progress;
  const ExportResult result = Export(progress);
  // Restored before the first ASSERT, which leaves the test at once on failure and would strand
  // later tests in the temporary folder.
  fs::current_path(start);
  ASSERT_EQ(result.outcome, ExportOutcome::kFinished) << result.message;
  EXPECT_EQ(result.message,
            std::string("Экспорт в vq закончен. Смотрите файл kalvoro.vq в папке "_cp) + Data().AppFolder());
  EXPECT_EQ(result.articles_written, 4);
  EXPECT_EQ(progress.texts.back(), ImportedText(4, 4));
  EXPECT_FALSE(fs::exists(App() / "kalvoro.txt"));

  const std::vector<std::string> info = Lines(Packer({"-info", "kalvoro.vq"}));
  EXPECT_NE(std::find(info.begin(), info.end(), "words = 4"), info.end());
  EXPECT_NE(std::find(info.begin(), info.end(), "sorted"), info.end());

  Packer({"-u", "kalvoro.vq", "unpacked.txt"});
  std::vector<std::string> expected;
  for (const std::string& title : sorted_) {
    std::string line = VqSourceLine(title, Formatter().BuildVqPage(title));
    line.erase(line.find_last_not_of(" \r\n") + 1);  // the packer trims each source line
    expected.push_back(line);
  }
  EXPECT_EQ(Lines(ReadFile(App() / "unpacked.txt")), expected);
  // The expected lines come from the functions the export itself uses, so this literal checks
  // independently that the CR LF in the last article, ЯБЛОКО, becomes two spaces.
  EXPECT_NE(expected[3].find("\xCF\xEB\xEE\xE4.  \xD1\xEC."), std::string::npos);  // "Плод.  См."
}

TEST_F(VqExportTest, CheckBoxKeepsTheTextFile) {
  RecordingProgress progress;
  ASSERT_EQ(Export(progress, true).outcome, ExportOutcome::kFinished);
  std::string text;
  for (const std::string& title : sorted_) text += VqSourceLine(title, Formatter().BuildVqPage(title));
  EXPECT_EQ(ReadFile(App() / "kalvoro.txt"), text);
}

TEST_F(VqExportTest, PackerThatCannotStartIsReportedAndTheTextStays) {
  fs::remove(fs::path(Programs()) / "vqpack");
  RecordingProgress progress;
  const ExportResult result = Export(progress);
  EXPECT_EQ(result.outcome, ExportOutcome::kFailed);
  EXPECT_EQ(result.message, "Ошибка запуска: vqpack kalvoro.txt kalvoro.vq"_cp);
  // The count comes from the text stage, which was complete before the packer was tried.
  EXPECT_EQ(result.articles_written, 4);
  EXPECT_TRUE(fs::exists(App() / "kalvoro.txt"));
}

TEST_F(VqExportTest, PackerFailureIsReportedInsteadOfTheFinishingMessage) {
  // KeptLexicon moves only regular files aside, so the directory is still in the way when the
  // packer runs.
  fs::create_directory(App() / "kalvoro.vq");  // the packer cannot write its file
  RecordingProgress progress;
  const ExportResult result = Export(progress);
  EXPECT_EQ(result.outcome, ExportOutcome::kFailed);
  // rfind with position 0 can match only at the start, so this tests the prefix; the packer's
  // report follows the line break.
  EXPECT_EQ(result.message.rfind("Ошибка упаковки (код завершения 255): vqpack kalvoro.txt kalvoro.vq\n"_cp, 0), 0u)
      << result.message;
  EXPECT_NE(result.message.find("error: can't open kalvoro.vq"), std::string::npos) << result.message;
  EXPECT_TRUE(fs::exists(App() / "kalvoro.txt"));
}

TEST_F(VqExportTest, CancelSkipsPackingAndDeletesThePartialTextUnlessKept) {
  for (const bool keep : {false, true}) {
    RecordingProgress progress;
    // Asks for the cancel while exactly one progress text is recorded, so only the first title in
    // order, sorted_[0], is written.
    progress.onEvents = [&] { progress.cancel = progress.texts.size() == 1; };
    const ExportResult result = Export(progress, keep);
    EXPECT_EQ(result.outcome, ExportOutcome::kCancelled);
    EXPECT_EQ(result.articles_written, 1);
    EXPECT_TRUE(result.message.empty());
    EXPECT_FALSE(fs::exists(App() / "kalvoro.vq"));
    // ReadFile is expected to give an empty string for the deleted file; the exists check below
    // tells that from an empty file.
    EXPECT_EQ(ReadFile(App() / "kalvoro.txt"),
              keep ? VqSourceLine(sorted_[0], Formatter().BuildVqPage(sorted_[0])) : "");
    EXPECT_EQ(fs::exists(App() / "kalvoro.txt"), keep);
  }
}

class EmptyVqExportTest : public ExportFixture {};

TEST_F(EmptyVqExportTest, EmptyTableStillRunsThePacker) {
  RecordingProgress progress;
  // The text is kept so that it can be read below; with no articles it holds no lines, yet the
  // packer must still make a lexicon.
  EXPECT_EQ(VqExport(Data(), {}, Programs()).Run(progress, true).outcome, ExportOutcome::kFinished);
  EXPECT_EQ(ReadFile(App() / "kalvoro.txt"), "");
  EXPECT_TRUE(fs::exists(App() / "kalvoro.vq"));
}

}  // namespace
}  // namespace kalvoro
