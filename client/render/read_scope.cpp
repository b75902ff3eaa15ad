#include "read_scope.h"

#include "data.h"
#include "database.h"

namespace kalvoro {

ReadScope::ReadScope(TData& data) {
  sqlite3* db = data.GetDatabase().Handle();
  if (sqlite3_get_autocommit(db) && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) db_ = db;
}

ReadScope::~ReadScope() {
  // A failed commit (a record posted inside the build could not be written)
  // is rolled back, as the statement would have been on its own.
  if (db_ && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace kalvoro
