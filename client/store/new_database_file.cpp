/*
 * Sets up SQLite for one large load in the constructor and finishes it in Commit, where the
 * indexes are made before the transaction ends.
 */
#include "store/new_database_file.h"

#include "store/search_tables.h"
#include "store/sql_access.h"

namespace kalvoro {

NewDatabaseFile::NewDatabaseFile(const std::string& path) : database_(Database::Create(path, false)) {
  SqlAccess::Exec(database_, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -262144; BEGIN");
  insert_.emplace(database_);
}

void NewDatabaseFile::Commit(const FullTextLanguage& language) {
  insert_.reset();
  database_.CreateIndexes();
  IndexNewDatabase(database_, language);
  // SQLite cannot switch to write-ahead logging inside a transaction, so COMMIT has to come first.
  SqlAccess::Exec(database_, "COMMIT; PRAGMA synchronous = FULL; PRAGMA journal_mode = WAL");
}

}  // namespace kalvoro
