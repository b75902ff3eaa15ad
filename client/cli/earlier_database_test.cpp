// A program folder's database written by an earlier build of the program
// (test_data/earlier_build.db: seven articles, one a redirect and one a date
// page, stored before the store read and wrote typed values) opens, renders
// and synchronizes with a real kalvoro-server as a database of today's build.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "cli/tool_runs.h"
#include "store/database_check.h"
#include "store/store.h"
#include "sync/sync_test_support.h"
#include "testing/database_probes.h"
#include "testing/test_folders.h"
#include "testing/test_reporters.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "store/database_file.h"

namespace kalvoro {
namespace {

namespace fs = std::filesystem;
using namespace literals;
using cli_testing::RunTool;

// A program folder holding a copy of the earlier database.
std::string FolderWithEarlierDatabase(const std::string& name) {
  const std::string folder = testing::NewTestFolder(name);
  fs::create_directories(folder + "DB");
  fs::create_directories(folder + "Images");
  fs::copy_file(fs::path(KALVORO_SOURCE_DIR) / "client/cli/test_data/earlier_build.db", DatabaseFileOf(folder));
  return folder;
}

std::vector<Article> AllArticles(const std::string& folder) {
  testing::RecordingReporter reporter;
  Store store(DatabaseFileOf(folder), reporter);
  return store.ArticlesFromId(0, 100, WithText::kYes);
}

TEST(EarlierDatabase, OpensAndRendersAsWritten) {
  const std::string folder = FolderWithEarlierDatabase("earlier");
  EXPECT_TRUE(CheckDatabase(DatabaseFileOf(folder)).Usable());
  testing::FailingReporter reporter;
  Store store(DatabaseFileOf(folder), reporter);
  const std::optional<Article> beta = store.FindByTitle("бета"_cp);
  ASSERT_TRUE(beta);
  EXPECT_EQ(beta->id, 3);
  EXPECT_EQ(beta->text, "Статья бета про ((Альфа=альфу)).\n"_cp);
  EXPECT_TRUE(store.ById(5)->redirect);
  EXPECT_EQ(store.ById(6)->prefix_type, 1);
  const std::vector<std::string> titles = store.ReadWordList(WordOrder::kByTitle).titles;
  EXPECT_EQ(std::vector<std::string_view>(titles.begin(), titles.end()),
            (std::vector<std::string_view>{"АЛЬФА"_cp, "БЕТА"_cp, "ГАММА"_cp, "ДЕЛЬТА"_cp, "РАЗДЕЛЫ"_cp,
                                           "СОДЕРЖАНИЕ"_cp}));

  const ProcessResult page = RunTool({"render", folder, "БЕТА"});
  ASSERT_TRUE(page.succeeded) << page.output;
  EXPECT_NE(page.output.find("Статья бета про"_cp), std::string::npos) << Cp1251ToUtf8(page.output);
}

// The server has the same articles with one changed and one new: the run
// brings both, and the client's articles are then the server's.
TEST(EarlierDatabase, SynchronizesWithAServer) {
  const std::string server_folder = FolderWithEarlierDatabase("earlier_server");
  {
    testing::FailingReporter reporter;
    Store store(DatabaseFileOf(server_folder), reporter);
    WriteTransaction transaction(store);
    Article changed = *store.ById(4);
    changed.version = 8;
    changed.time = "2024-06-01 10:00";
    changed.text = "Глава гамма, дополненная.\n"_cp;
    store.Upsert(changed);
    store.Upsert(Article{9, 9, false, std::string("ЭПСИЛОН"_cp), "2024-06-02 10:00", "2", 0, "",
                         std::string("Новая статья.\n"_cp)});
    transaction.Commit();
  }
  sync_testing::ServerProcess server(server_folder);
  const std::string client = FolderWithEarlierDatabase("earlier_client");

  const ProcessResult run = RunTool({"sync", client, "--site", server.Address(), "--pictures", "none"});
  ASSERT_TRUE(run.succeeded) << run.output;
  EXPECT_EQ(AllArticles(client), AllArticles(server_folder));
  EXPECT_EQ(testing::IntegrityCheck(DatabaseFileOf(client)), "ok");
}

}  // namespace
}  // namespace kalvoro
