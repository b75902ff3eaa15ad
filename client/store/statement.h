// Thin RAII wrappers over SQLite prepared statements.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "text/error.h"

namespace kalvoro {

class Database;

// A prepared statement. Bind positions are 1-based, column positions 0-based.
class Statement {
 public:
  Statement() = default;
  // Throws Error (with SQLite's message) when the text does not prepare.
  Statement(Database& database, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void BindNull(int position);
  void BindInteger(int position, int64_t value);
  void BindText(int position, std::string_view utf8);
  void BindBlob(int position, std::string_view bytes);
  // A pointer handed to an SQL function that knows `type` (SQLite's pointer
  // passing).
  void BindPointer(int position, void* pointer, const char* type);
  // True while a row is available; false when done. Throws Error on failure.
  bool Step();
  // Step without throwing: the raw SQLite result code.
  int StepCode();
  void Reset();

  bool ColumnIsNull(int column) const;
  int64_t ColumnInteger(int column) const;
  std::string_view ColumnText(int column) const;
  int ColumnType(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// A failure reported by SQLite: the message (cp1251) and the extended result code.
class SqliteError : public Error {
 public:
  SqliteError(int code, const std::string& message) : Error(message), code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

// Throws SqliteError with SQLite's message for `db` when `code` is not OK/ROW/DONE.
void CheckSqlite(sqlite3* db, int code);

}  // namespace kalvoro
