/*
 * Reads a database file for the tests, through SQLite, through the store or as raw bytes.
 */
#include "testing/database_probes.h"

#include <sqlite3.h>

#include <fstream>

#include "store/store.h"
#include "testing/test_reporters.h"

namespace kalvoro::testing {

std::string IntegrityCheck(const std::filesystem::path& database) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* target, int, char** values, char**) {
          *static_cast<std::string*>(target) += values[0] ? values[0] : "";
          return 0;
        },
        &result, nullptr);
  sqlite3_close(db);
  return result;
}

int StoredArticles(const std::filesystem::path& database) {
  RecordingReporter reporter;
  return Store(database.string(), reporter).CountArticles();
}

int JournalOf(const std::filesystem::path& database) {
  std::ifstream file(database, std::ios::binary);
  file.seekg(18);  // the header's write version
  // Gives -1 when the file is missing or too short.
  return file.get();
}

}  // namespace kalvoro::testing
