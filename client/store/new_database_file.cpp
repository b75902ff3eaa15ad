#include "store/new_database_file.h"

namespace kalvoro {

NewDatabaseFile::NewDatabaseFile(const std::string& path) : database_(Database::Create(path, false)) {
  database_.Exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -262144; BEGIN");
}

void NewDatabaseFile::Commit() { database_.Exec("COMMIT; PRAGMA synchronous = FULL; PRAGMA journal_mode = WAL"); }

}  // namespace kalvoro
