/*
 * Checks that an error gives the same Russian text whether it comes as a plain errno value or as
 * an error_code.
 */
#include "text/system_error_text.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "text/cp1251_literal.h"

namespace kalvoro {
namespace {

using namespace literals;

TEST(SystemErrorTextTest, AReaderSeesTheCommonReasonsInRussian) {
  const struct {
    int code;
    std::string_view text;
  } cases[] = {
      {ENOENT, "файл или каталог не найден"_cp}, {EACCES, "нет прав доступа"_cp},
      {EROFS, "диск доступен только для чтения"_cp}, {ENOSPC, "недостаточно места на диске"_cp},
      {EFBIG, "недостаточно места на диске"_cp},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SystemErrorText(c.code), c.text);
    EXPECT_EQ(SystemErrorText(std::error_code(c.code, std::generic_category())), c.text);
  }
  // EXDEV takes the default branch, where the wording belongs to the system, so only its presence
  // is checked.
  EXPECT_FALSE(SystemErrorText(EXDEV).empty());
}

}  // namespace
}  // namespace kalvoro
