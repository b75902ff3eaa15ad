/*
 * Owns one sqlite3_stmt and turns SQLite's failure codes into SqliteError. A statement is
 * prepared, bound, stepped until Step returns false, and Reset before it is bound again. Column
 * values belong to the row of the last Step that returned true.
 */
#include "store/statement.h"

#include <utility>

#include "store/database.h"
#include "store/sqlite_failure_text.h"

namespace kalvoro {

void CheckSqlite(sqlite3* db, int code) {
  if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return;
  throw SqliteError(code, SqliteFailureText(db, code));
}

Statement::Statement(Database& database, std::string_view sql) {
  sqlite3* db = database.Handle();
  const int code = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
  // A failed prepare leaves stmt_ null, so nothing leaks although the destructor does not run when
  // a constructor throws.
  CheckSqlite(db, code);
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

// The source is left null, and finalizing null does nothing, so the handle is finalized once.
Statement::Statement(Statement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    stmt_ = std::exchange(other.stmt_, nullptr);
  }
  return *this;
}

void Statement::BindNull(int position) { sqlite3_bind_null(stmt_, position); }

void Statement::BindInteger(int position, int64_t value) { sqlite3_bind_int64(stmt_, position, value); }

void Statement::BindText(int position, std::string_view utf8) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so a caller may bind a temporary string, as
  // Store::IdOfTitle does.
  sqlite3_bind_text(stmt_, position, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void Statement::BindBlob(int position, std::string_view bytes) {
  sqlite3_bind_blob(stmt_, position, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

void Statement::BindPointer(int position, void* pointer, const char* type) {
  sqlite3_bind_pointer(stmt_, position, pointer, type, nullptr);
}

int Statement::StepCode() { return sqlite3_step(stmt_); }

bool Statement::Step() {
  const int code = StepCode();
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  sqlite3* db = sqlite3_db_handle(stmt_);
  // Reset comes before the throw, so a failed statement does not stay active once the exception
  // leaves.
  sqlite3_reset(stmt_);
  CheckSqlite(db, code);
  return false;
}

void Statement::Reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

bool Statement::ColumnIsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

int64_t Statement::ColumnInteger(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string_view Statement::ColumnText(int column) const {
  // The pointer is taken before the size, the order SQLite asks for. Null and empty values both
  // give an empty view; any other view points into SQLite's memory and ends with the next Step or
  // Reset.
  const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
  const int size = sqlite3_column_bytes(stmt_, column);
  return data ? std::string_view(data, static_cast<size_t>(size)) : std::string_view();
}

int Statement::ColumnType(int column) const { return sqlite3_column_type(stmt_, column); }

}  // namespace kalvoro
