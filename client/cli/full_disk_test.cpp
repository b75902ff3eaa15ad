// kalvoro-tool's runs that meet a full disk: a sync, an HTML export, a
// lexicon export, a ZIM export and an import stop with a message that says
// so, leave the database whole and its last good state usable, and the next
// run, with room again, completes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "cli/tool_runs.h"
#include "store/damaged_folder.h"
#include "store/store.h"
#include "sync/sync_test_support.h"
#include "testing/database_probes.h"
#include "store/database_file.h"

namespace kalvoro {
namespace {

namespace fs = std::filesystem;
using testing::DamagedFolder;
using testing::FileBytes;
using testing::SmallDisk;
using cli_testing::AppDir;
using cli_testing::RunTool;
using testing::IntegrityCheck;
using testing::StoredArticles;

struct FullDiskCase {
  const char* name;
  const char* disk;   // the folder on the small disk, in the program folder ("." for itself)
  size_t room;        // free bytes on it
  std::function<std::vector<std::string>(const std::string& dir, const std::string& site)> command;
  std::function<void(const fs::path& app)> prepare;
  // What must hold after the failed run and after the completed one.
  std::function<void(const fs::path& app)> after_failure;
  std::function<void(const fs::path& app)> after_success;
};

constexpr int kArticles = 40;        // in the program folder, some 80 KB of text
constexpr int kServerArticles = 300;  // on the server, some 600 KB

const FullDiskCase kCases[] = {
    {"sync", "DB", 96 * 1024,
     [](const std::string& dir, const std::string& site) {
       return std::vector<std::string>{"sync", dir, "--site", site, "--pictures", "none"};
     },
     nullptr,
     [](const fs::path& app) { EXPECT_GE(StoredArticles(DatabaseFileOf(app)), kArticles); },
     [](const fs::path& app) { EXPECT_EQ(StoredArticles(DatabaseFileOf(app)), kServerArticles); }},
    {"HTML export", "HTML", 48 * 1024,
     [](const std::string& dir, const std::string&) { return std::vector<std::string>{"export-html", dir}; },
     [](const fs::path& app) {
       fs::create_directory(app / "HTML");
       std::ofstream(app / "style.css") << "body {}";
       std::ofstream(app / "kalvoro.png") << "png";
     },
     nullptr,
     [](const fs::path& app) { EXPECT_TRUE(fs::exists(app / "HTML" / "index.html")); }},
    {"lexicon export", ".", 48 * 1024,
     [](const std::string& dir, const std::string&) { return std::vector<std::string>{"export-vq", dir}; },
     [](const fs::path& app) {
       std::ofstream(app / "kalvoro.vq") << "an earlier lexicon";
       fs::create_symlink(AppDir() + "vqpack", app / "vqpack");
     },
     [](const fs::path& app) {
       EXPECT_EQ(FileBytes(app / "kalvoro.vq"), "an earlier lexicon");
       EXPECT_FALSE(fs::exists(app / "kalvoro.txt"));
     },
     [](const fs::path& app) {
       EXPECT_GT(fs::file_size(app / "kalvoro.vq"), 100u);
       EXPECT_FALSE(fs::exists(app / "kalvoro.txt"));
     }},
    // The disk fills while libzim writes: whichever notices first (the
    // tool's watch of the room left, a failed write, a failure inside the
    // search indexes) ends the run the same way.
    {"ZIM export", "ZIM", 1536 * 1024,
     [](const std::string& dir, const std::string&) {
       return std::vector<std::string>{"export-zim", dir, dir + "/ZIM/kalvoro.zim"};
     },
     [](const fs::path& app) {
       // Some 2 MB of archive, more than the disk holds.
       ASSERT_TRUE(RunTool({"generate", "--articles", "600", app.string()}).succeeded);
       for (const char* file : {"style.css", "kalvoro.png"}) fs::copy_file(AppDir() + file, app / file);
       fs::create_directory(app / "ZIM");
     },
     [](const fs::path& app) { EXPECT_TRUE(fs::is_empty(app / "ZIM")); },
     [](const fs::path& app) { EXPECT_GT(fs::file_size(app / "ZIM" / "kalvoro.zim"), 1536u * 1024); }},
    {"import", "DB", 96 * 1024,
     [](const std::string& dir, const std::string&) {
       return std::vector<std::string>{"import", std::string(KALVORO_SOURCE_DIR) + "/data/sample", dir};
     },
     nullptr,
     [](const fs::path& app) {
       EXPECT_EQ(StoredArticles(DatabaseFileOf(app)), kArticles);
       EXPECT_FALSE(fs::exists(DatabaseFileOf(app) + ".new"));
     },
     [](const fs::path& app) { EXPECT_GT(StoredArticles(DatabaseFileOf(app)), kArticles); }},
};

class FullDiskTest : public ::testing::TestWithParam<FullDiskCase> {
 protected:
  static void SetUpTestSuite() { server_folder_ = new DamagedFolder(nullptr, kServerArticles); }
  static void TearDownTestSuite() { delete std::exchange(server_folder_, nullptr); }
  static DamagedFolder* server_folder_;
};

DamagedFolder* FullDiskTest::server_folder_ = nullptr;

TEST_P(FullDiskTest, StopsWithTheReasonKeepsTheDatabaseAndCompletesWithRoomAgain) {
  const FullDiskCase& c = GetParam();
  sync_testing::ServerProcess server(server_folder_->Folder().string() + "/");
  DamagedFolder folder(nullptr, kArticles);
  const fs::path app = folder.Folder();
  if (c.prepare) c.prepare(app);
  const fs::path on_disk = std::string_view(c.disk) == "." ? app : app / c.disk;
  uintmax_t used = 0;
  for (const auto& entry : fs::recursive_directory_iterator(on_disk))
    if (entry.is_regular_file()) used += entry.file_size();
  SmallDisk disk(on_disk, used + c.room, true);
  if (!disk.Mounted()) GTEST_SKIP() << "no permission to mount a small file system";
  const std::vector<std::string> command = c.command(app.string(), server.Address());

  const ProcessResult full = RunTool(command);
  EXPECT_GE(full.exitCode, 1) << full.output;  // a failure, not a crash
  EXPECT_NE(full.output.find("места на диске"), std::string::npos) << full.output;
  disk.Resize(64 << 20);
  EXPECT_EQ(IntegrityCheck(DatabaseFileOf(app)), "ok");
  if (c.after_failure) c.after_failure(app);

  const ProcessResult again = RunTool(command);
  EXPECT_TRUE(again.succeeded) << again.output;
  EXPECT_EQ(IntegrityCheck(DatabaseFileOf(app)), "ok");
  c.after_success(app);
}

INSTANTIATE_TEST_SUITE_P(Runs, FullDiskTest, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
});

}  // namespace
}  // namespace kalvoro
