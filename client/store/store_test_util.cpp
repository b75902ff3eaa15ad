#include "store/store_test_util.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <vector>

#include <unistd.h>

#include "store/database.h"
#include "store/table_def.h"
#include "store/table_writer.h"

namespace kalvoro::testing {

namespace {

// The folders this test process made, removed when it ends.
struct MadeFolders {
  ~MadeFolders() {
    std::error_code ignored;
    for (const auto& folder : folders) std::filesystem::remove_all(folder, ignored);
  }
  std::mutex mutex;
  std::vector<std::filesystem::path> folders;
};

}  // namespace

std::string MakeProgramFolder(const std::vector<Record>& articles, const std::vector<Record>& pictures) {
  static MadeFolders made_folders;
  static std::atomic<int> counter{0};
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                       ("kalvoro_store_" + std::string(info->name()) + "_" +
                                        std::to_string(getpid()) + "_" + std::to_string(counter++));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "DB");
  {
    std::lock_guard lock(made_folders.mutex);
    made_folders.folders.push_back(folder);
  }
  Database database = Database::Create((folder / "DB" / "kalvoro.db").string());
  database.Exec("BEGIN");
  TableWriter article_writer(database, ArticleTable());
  for (const auto& record : articles) article_writer.Add(record);
  TableWriter picture_writer(database, PictureTable());
  for (const auto& record : pictures) picture_writer.Add(record);
  database.Exec("COMMIT");
  return folder.string() + "/";
}

Record ArticleRecord(int id, std::string_view title, std::string_view time) {
  const std::string number = std::to_string(id);
  return {number, number, "0", std::string(title), std::string(time), "1", "0", "", "text " + number};
}

}  // namespace kalvoro::testing
