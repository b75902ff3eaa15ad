/*
 * Makes the folders and databases the tests work on. NewTestFolder gives each call its own path
 * and registers it for removal; MakeProgramFolder builds on it, turning field texts into records
 * and passing them to WriteDatabase.
 */
#include "testing/test_folders.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>

#include "store/bulk_insert.h"
#include "store/database.h"
#include "store/record_text.h"
#include "store/database_file.h"

namespace kalvoro::testing {

namespace fs = std::filesystem;

namespace {

// The folders this test process made, removed when it ends.
class MadeFolders {
 public:
  ~MadeFolders() {
    // With an error code remove_all does not throw for a folder it cannot delete, which in a
    // destructor would end the process.
    std::error_code ignored;
    for (const fs::path& folder : folders_) fs::remove_all(folder, ignored);
  }
  void Add(fs::path folder) {
    std::lock_guard lock(mutex_);
    folders_.push_back(std::move(folder));
  }

 private:
  std::mutex mutex_;
  std::vector<fs::path> folders_;
};

}  // namespace

std::string NewTestFolder(std::string_view name) {
  // A function static: made on the first call and destroyed at normal process exit, which is when
  // the folders go.
  static MadeFolders made_folders;
  static std::atomic<int> counter{0};
  // Process id and counter keep parallel processes and repeated names apart: in process 812 the
  // first two calls with "group" end in group_812_0 and group_812_1.
  const fs::path folder = fs::path(::testing::TempDir()) / ("kalvoro_test_" + std::string(name) + "_" +
                                                            std::to_string(getpid()) + "_" + std::to_string(counter++));
  // Process ids are reused, so a killed earlier process may have left a folder of this name.
  fs::remove_all(folder);
  fs::create_directories(folder);
  made_folders.Add(folder);
  return folder.string() + "/";
}

void WriteDatabase(const std::string& folder, const std::vector<Article>& articles,
                   const std::vector<Picture>& pictures) {
  fs::create_directories(folder + "DB");
  Database database = Database::Create(DatabaseFileOf(folder));
  WriteTransaction transaction(database);
  {
    // The inner block destroys the inserter before the transaction commits.
    BulkInsert insert(database);
    for (const Article& article : articles) insert.Add(article);
    for (const Picture& picture : pictures) insert.Add(picture);
  }
  transaction.Commit();
}

std::string MakeProgramFolder(const std::vector<Record>& articles, const std::vector<Record>& pictures) {
  std::vector<Article> article_values;
  for (const Record& record : articles) article_values.push_back(ArticleFromFieldTexts(record));
  std::vector<Picture> picture_values;
  for (const Record& record : pictures) picture_values.push_back(PictureFromFieldTexts(record));
  const std::string folder = NewTestFolder("program");
  fs::create_directories(folder + "Images");
  WriteDatabase(folder, article_values, picture_values);
  return folder;
}

// A file that cannot be opened gives an empty list, the same as one without indexes.
std::vector<std::string> IndexNames(const std::string& database_path) {
  sqlite3* db = nullptr;
  std::vector<std::string> names;
  if (sqlite3_open_v2(database_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'index' ORDER BY name", -1, &query, nullptr);
    while (sqlite3_step(query) == SQLITE_ROW)
      names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
    sqlite3_finalize(query);
  }
  // Outside the branch, because a failed open can still leave a handle to release; closing a null
  // one does nothing.
  sqlite3_close(db);
  return names;
}

}  // namespace kalvoro::testing
