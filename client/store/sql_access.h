// The SQL and the SQLite handle of a connection, for the store's own files:
// no file outside client/store includes this, so the connection never leaves
// the store.
#pragma once

#include <sqlite3.h>

#include <string_view>

#include "store/database.h"

namespace kalvoro {

class Store;

class SqlAccess {
 public:
  // Runs SQL without results; throws Error on failure.
  static void Exec(Database& database, std::string_view sql) { database.Exec(sql); }
  // The same for SQL whose failure the caller only needs to know of.
  static bool TryExec(Database& database, std::string_view sql) noexcept { return database.TryExec(sql); }
  static sqlite3* Handle(Database& database) { return database.Handle(); }
  // The store's own connection.
  static Database& Of(Store& store);
};

}  // namespace kalvoro
