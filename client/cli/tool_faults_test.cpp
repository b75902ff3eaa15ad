// kalvoro-tool on program folders whose database cannot be used: every
// command that opens the folder stops with a message that names the file, no
// crash, nothing overwritten; a sync asked for a new database keeps the
// damaged file and fills the new one from the server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "cli/console.h"
#include "cli/tool_runs.h"
#include "store/damaged_folder.h"
#include "store/store.h"
#include "sync/sync_test_support.h"
#include "testing/database_probes.h"

namespace kalvoro {
namespace {

namespace fs = std::filesystem;
using testing::DamagedFolder;
using testing::FileBytes;
using testing::FolderFault;
using cli_testing::RunTool;
using testing::StoredArticles;

class ToolFaultsTest : public ::testing::TestWithParam<FolderFault> {
 protected:
  static void SetUpTestSuite() { server_folder_ = new DamagedFolder(nullptr, 12); }
  static void TearDownTestSuite() { delete std::exchange(server_folder_, nullptr); }
  static DamagedFolder* server_folder_;
};

DamagedFolder* ToolFaultsTest::server_folder_ = nullptr;

TEST_P(ToolFaultsTest, EveryCommandStopsWithTheMessageAndSyncStartsAnewOnlyWhenAsked) {
  sync_testing::ServerProcess server(server_folder_->Folder().string() + "/");
  DamagedFolder folder(&GetParam());
  if (!folder.Applied()) GTEST_SKIP() << "the machine does not allow this fault";
  const bool missing = GetParam().expected == DatabaseState::kFileMissing ||
                       GetParam().expected == DatabaseState::kFolderMissing;
  const std::string before = FileBytes(folder.Database());
  const std::string dir = folder.Folder().string();
  const std::vector<std::vector<std::string>> commands = {
      {"info", dir}, {"render", dir, "X"}, {"export-html", dir}, {"sync", dir, "--site", server.Address()}};
  for (const auto& command : commands) {
    if (missing && command[0] == "sync") continue;  // a first run makes its database
    SCOPED_TRACE(command[0]);
    const ProcessResult run = RunTool(command);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(dir), std::string::npos) << run.output;
    EXPECT_TRUE(FileBytes(folder.Database()) == before);
  }
  EXPECT_FALSE(fs::exists(folder.Folder() / "HTML" / "index.html"));

  const ProcessResult anew = RunTool({"sync", dir, "--site", server.Address(), "--new-database"});
  const fs::path aside = folder.Database().parent_path() / "kalvoro-damaged-1.db";
  if (!missing && GetParam().expected != DatabaseState::kDamaged) {
    folder.Undo();
    EXPECT_EQ(anew.exitCode, 1) << anew.output;
    EXPECT_TRUE(FileBytes(folder.Database()) == before);
    EXPECT_FALSE(fs::exists(aside));
    return;
  }
  ASSERT_TRUE(anew.succeeded) << anew.output;
  EXPECT_EQ(StoredArticles(folder.Database()), 12);
  if (!before.empty()) {
    EXPECT_TRUE(FileBytes(aside) == before);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, ToolFaultsTest, ::testing::ValuesIn(testing::FolderFaults()),
                         [](const auto& info) { return testing::TestName(info.param); });

}  // namespace
}  // namespace kalvoro
