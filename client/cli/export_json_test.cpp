// kalvoro-tool's exports with --json: standard output holds only events, one
// JSON object a line, the outcome last with its message; a folder that cannot
// be opened is such an outcome too. Without --json the console text stays,
// and the programs an export runs are found beside the tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/tool_runs.h"
#include "export/export_events.h"
#include "sync/sync_test_support.h"
#include "text/cp1251.h"

namespace kalvoro {
namespace {

using namespace sync_testing;

// Keeps the first maximum: the number of articles.
class FirstMaximum : public ExportProgress {
 public:
  void SetMaximum(int64_t value) override {
    if (maximum < 0) maximum = value;
  }
  void SetPosition(int64_t) override {}
  void ShowText(const std::string&) override {}
  void ProcessEvents() override {}
  bool CancelRequested() const override { return false; }
  int64_t maximum = -1;
};

// A program folder the HTML export can copy its style sheet and logo from.
std::string ExportableFolder(const std::vector<testing::Record>& articles) {
  const std::string folder = MakeProgramFolder(articles);
  for (const char* file : {"style.css", "kalvoro.png"}) std::ofstream(folder + file) << "x";
  return folder;
}

struct JsonCase {
  const char* name;
  bool folder_exists;
  int exit_code;
  ExportOutcome outcome;
  int64_t articles;
  const char* message_start;  // UTF-8
};

class ExportJsonTest : public ::testing::TestWithParam<JsonCase> {};

TEST_P(ExportJsonTest, EveryLineIsAnEventAndTheLastTheOutcome) {
  const JsonCase& c = GetParam();
  const std::string folder = c.folder_exists
                                 ? ExportableFolder({ArticleRecord(1, 1, "ONE"), ArticleRecord(2, 2, "TWO")})
                                 : NewTestFolder("json") + "missing/";
  const ProcessResult run = cli_testing::RunTool({"export-html", folder, "--json"});
  EXPECT_EQ(run.exitCode, c.exit_code) << run.output;
  FirstMaximum progress;
  ExportEventReader events(progress);
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(line.rfind("{\"event\":", 0), 0u) << line;
    events.Read(line);
  }
  ASSERT_TRUE(events.Outcome()) << run.output;
  EXPECT_EQ(events.Outcome()->outcome, c.outcome);
  EXPECT_EQ(events.Outcome()->articles_written, c.articles);
  EXPECT_EQ(Cp1251ToUtf8(events.Outcome()->message).rfind(c.message_start, 0), 0u) << run.output;
  EXPECT_EQ(progress.maximum, c.folder_exists ? 2 : -1);
}

INSTANTIATE_TEST_SUITE_P(
    Exports, ExportJsonTest,
    ::testing::Values(JsonCase{"Finished", true, 0, ExportOutcome::kFinished, 2, "Экспорт в HTML закончен. Смотрите папку "},
                      JsonCase{"FolderMissing", false, 1, ExportOutcome::kFailed, 0, "Нет каталога базы данных "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExportConsoleTest, WithoutJsonTheConsoleShowsTextAsBefore) {
  const std::string folder = ExportableFolder({ArticleRecord(1, 1, "ONE")});
  const ProcessResult run = cli_testing::RunTool({"export-html", folder});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "Импортировано 1 статей из 1 (100%)\nЭкспорт в HTML закончен. Смотрите папку " + folder +
                            "HTML/\n");
}

// The packer lies beside kalvoro-tool, not in the encyclopedia's folder.
TEST(ExportConsoleTest, TheLexiconExportFindsThePackerBesideTheTool) {
  const std::string folder = ExportableFolder({ArticleRecord(1, 1, "ONE")});
  const ProcessResult run = cli_testing::RunTool({"export-vq", folder});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(std::filesystem::is_regular_file(folder + "kalvoro.vq"));
}

}  // namespace
}  // namespace kalvoro
