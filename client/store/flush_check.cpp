/*
 * Sorts a failed write's SQLite code into a cp1251 text for the user or nothing, the message
 * deciding only for the general SQLITE_ERROR.
 */
#include "store/flush_check.h"

#include <sqlite3.h>

#include "text/cp1251_literal.h"

namespace kalvoro {

using namespace literals;

std::optional<std::string> FlushFailureMessage(int code, const std::string& message) {
  // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, 0x30A, and
  // leaves 10, SQLITE_IOERR.
  switch (code & 0xFF) {
    case SQLITE_FULL:
      return std::string("Ошибка! Не хватает места на диске"_cp);
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_MISUSE:
      return std::string("Ошибка при записи буферов на диск! Сообщите разработчику."_cp);
    case SQLITE_ERROR:
      // A table dropped or renamed under the open database.
      if (message.find("no such table") != std::string::npos)
        return std::string("Ошибка при записи буферов на диск! Сообщите разработчику."_cp);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace kalvoro
