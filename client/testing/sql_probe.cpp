/*
 * Runs a test's SQL on a connection that is either opened here and closed by the destructor, or
 * borrowed from a store and left open. SQLite failures go through CheckSqlite.
 */
#include "testing/sql_probe.h"

#include "store/full_text_functions.h"
#include "store/sql_access.h"
#include "store/statement.h"

namespace kalvoro::testing {

SqlProbe::SqlProbe(const std::string& database_path, const FullTextLanguage* language) : owned_(true) {
  const int code = sqlite3_open_v2(database_path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  CheckSqlite(db_, code);
  // Waits up to five seconds for a lock held by another connection.
  sqlite3_busy_timeout(db_, 5000);
  if (language) RegisterFullText(db_, *language);
}

SqlProbe::SqlProbe(Store& store) : db_(SqlAccess::Handle(SqlAccess::Of(store))) {}

SqlProbe::~SqlProbe() {
  if (owned_) sqlite3_close_v2(db_);
}

void SqlProbe::Exec(const std::string& sql) { CheckSqlite(db_, sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr)); }

std::vector<std::string> SqlProbe::Column(const std::string& sql, const std::vector<std::string>& texts) {
  sqlite3_stmt* query = nullptr;
  CheckSqlite(db_, sqlite3_prepare_v2(db_, sql.c_str(), -1, &query, nullptr));
  // SQLite numbers parameters from 1, so texts[0] goes to ?1.
  for (size_t i = 0; i < texts.size(); ++i)
    sqlite3_bind_text(query, static_cast<int>(i) + 1, texts[i].data(), static_cast<int>(texts[i].size()),
                      SQLITE_TRANSIENT);
  std::vector<std::string> values;
  int code = SQLITE_ROW;
  while ((code = sqlite3_step(query)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
    // NULL and empty text both come back as an empty string.
    values.emplace_back(text ? text : "");
  }
  // Finalized before the check, so a throw does not leave the statement open.
  sqlite3_finalize(query);
  CheckSqlite(db_, code);
  return values;
}

}  // namespace kalvoro::testing
