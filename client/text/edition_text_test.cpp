/*
 * Checks both helpers on ordinary input and on texts shorter or longer than the usual form.
 */
#include "text/edition_text.h"

#include <gtest/gtest.h>

namespace kalvoro {
namespace {

TEST(EditionText, FormatEditionTime) {
  struct Case { std::string_view in, out; };
  // The separators are appended even when their parts are missing, so "2008" keeps both dots and
  // the trailing space.
  const Case cases[] = {
      {"2008-01-15 12:34:56", "15.01.2008 12:34"},
      {"2006-03-05 14:20", "05.03.2006 14:20"},
      {"", "---"},
      {"0", "---"},
      {"2008-01-15", "15.01.2008 "},
      {"2008", "..2008 "},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatEditionTime(c.in), c.out) << c.in;
}

TEST(EditionText, PictureFileName) {
  EXPECT_EQ(PictureFileName("123", false), "000123.jpg");
  EXPECT_EQ(PictureFileName("123", true), "a000123.jpg");
  EXPECT_EQ(PictureFileName("42", true), "a000042.jpg");
  // Seven characters get no padding and are not cut.
  EXPECT_EQ(PictureFileName("1234567", false), "1234567.jpg");
}

}  // namespace
}  // namespace kalvoro
