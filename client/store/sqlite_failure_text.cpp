#include "store/sqlite_failure_text.h"

#include <cerrno>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/system_error_text.h"

namespace kalvoro {

using namespace literals;

namespace {

int SystemError(sqlite3* db) { return db ? sqlite3_system_errno(db) : 0; }

}  // namespace

bool IsDiskFull(sqlite3* db, int code) {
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
      if (const int system = SystemError(db)) return SystemErrorText(system);
      break;
    default:
      break;
  }
  return Utf8ToCp1251Lossy(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

}  // namespace kalvoro
