/*
 * Turns a SQLite result code, together with the operating system error kept by the connection,
 * into one message for the user. SqliteFailureText asks IsDiskFull first, so a full disk is named
 * even when SQLite reports it as a general I/O error.
 */
#include "store/sqlite_failure_text.h"

#include <cerrno>
#include <string>

#include "text/cp1251_literal.h"
#include "text/system_error_text.h"

namespace kalvoro {

using namespace literals;

namespace {

int SystemError(sqlite3* db) { return db ? sqlite3_system_errno(db) : 0; }

}  // namespace

bool IsDiskFull(sqlite3* db, int code) {
  // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE, 778, masked with
  // 0xFF gives 10, SQLITE_IOERR.
  const int system = SystemError(db);
  return (code & 0xFF) == SQLITE_FULL || system == ENOSPC || system == EDQUOT || system == EFBIG;
}

std::string SqliteFailureText(sqlite3* db, int code) {
  if (IsDiskFull(db, code)) return SystemErrorText(ENOSPC);
  switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return std::string("база данных занята другим процессом"_cp);
    case SQLITE_READONLY:
      return SystemErrorText(EROFS);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return std::string("файл базы данных повреждён"_cp);
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
      // With no system error to name, the general message with the code is used.
      if (const int system = SystemError(db)) return SystemErrorText(system);
      break;
    case SQLITE_INTERRUPT:
      return std::string("запрос прерван"_cp);
    default:
      break;
  }
  return std::string("сбой базы данных (код SQLite "_cp) + std::to_string(code) + ")";
}

}  // namespace kalvoro
