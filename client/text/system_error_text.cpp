/*
 * Maps common errno values to Russian cp1251 phrases and converts the system's message for the
 * others. The error_code form hands over to the errno form where the number can be read as errno.
 */
#include "text/system_error_text.h"

#include <cerrno>
#include <cstring>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"

namespace kalvoro {

using namespace literals;

std::string SystemErrorText(int code) {
  switch (code) {
    case ENOENT:
      return std::string("файл или каталог не найден"_cp);
    case EACCES:
    case EPERM:
      return std::string("нет прав доступа"_cp);
    case EROFS:
      return std::string("диск доступен только для чтения"_cp);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return std::string("недостаточно места на диске"_cp);
    case EIO:
      return std::string("ошибка чтения или записи диска"_cp);
    case EISDIR:
      return std::string("это каталог, а не файл"_cp);
    default:
      // Lossy, so a character cp1251 lacks costs a "?" and not the whole message.
      return Utf8ToCp1251Lossy(std::strerror(code));
  }
}

std::string SystemErrorText(const std::error_code& error) {
  // In other categories the same number can mean something else, so their own message is used.
  return error.category() == std::generic_category() || error.category() == std::system_category()
             ? SystemErrorText(error.value())
             : Utf8ToCp1251Lossy(error.message());
}

}  // namespace kalvoro
