// kalvoro-tool's progress when its error output is not a terminal (a pipe, a
// log): plain lines, never a line redrawn with carriage returns; --quiet: none.
#include <gtest/gtest.h>

#include "cli/tool_runs.h"
#include "sync/sync_test_support.h"

namespace kalvoro {
namespace {

using namespace sync_testing;

struct ProgressCase {
  const char* name;
  bool sync;   // a first sync, else reindex of its result
  bool quiet;
};

class ToolProgressTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ToolProgressTest, PlainLinesOnAPipeAndNoneWhenQuiet) {
  const ProgressCase& c = GetParam();
  ServerProcess server(MakeProgramFolder({ArticleRecord(1, 1, "ONE"), ArticleRecord(2, 2, "TWO")}));
  const std::string folder = NewTestFolder("progress");
  std::vector<std::string> run = {"sync", folder, "--site", server.Address(), "--pictures", "none"};
  if (!c.sync) {
    ASSERT_EQ(cli_testing::RunTool(run).exitCode, 0);
    run = {"reindex", folder};
  }
  if (c.quiet) run.push_back("--quiet");
  const ProcessResult result = cli_testing::RunTool(run);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.output.find('\r'), std::string::npos) << result.output;
  if (c.quiet)
    EXPECT_EQ(result.output.find("indexed"), std::string::npos) << result.output;
  else
    EXPECT_NE(("\n" + result.output).find("\nindexed 2 of 2 articles\n"), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(Commands, ToolProgressTest,
                         ::testing::Values(ProgressCase{"Sync", true, false}, ProgressCase{"SyncQuiet", true, true},
                                           ProgressCase{"Reindex", false, false},
                                           ProgressCase{"ReindexQuiet", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalvoro
