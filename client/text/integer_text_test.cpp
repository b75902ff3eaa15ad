/*
 * Runs accepted and refused texts through all the readers, so that they cannot come to disagree
 * about what an integer is.
 */
#include "text/integer_text.h"

#include <gtest/gtest.h>

#include "text/error.h"

namespace kalvoro {
namespace {

TEST(IntegerText, Reads) {
  struct Case { std::string_view text; int32_t value; };
  // Both ends of the 32-bit range are here, and "007" shows that a leading zero does not mean
  // octal.
  const Case cases[] = {
      {"0", 0},           {"42", 42},          {"  7", 7},
      {"+5", 5},          {"-12", -12},        {"$1F", 31},
      {"x10", 16},        {"X10", 16},         {"0x1f", 31},
      {"0XFF", 255},      {"-$10", -16},       {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},              {"$FFFFFFFF", -1},
      {"007", 7},
  };
  for (const auto& c : cases) {
    auto v = TryReadInteger(c.text);
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_EQ(*v, c.value) << c.text;
    EXPECT_EQ(ReadInteger(c.text), c.value);
  }
}

TEST(IntegerText, Refuses) {
  // Includes the first values past each limit, a trailing space, a tab, and a number too big even
  // for 64 bits.
  const std::string_view cases[] = {
      "", " ", "+", "-", "$", "0x", "12 ", "1a", "abc", "2147483648",
      "-2147483649", "$100000000", "1.5", "\t1", "99999999999999999999",
  };
  for (auto text : cases) {
    EXPECT_FALSE(IsInteger(text)) << text;
    EXPECT_THROW(ReadInteger(text), Error) << text;
  }
}

}  // namespace
}  // namespace kalvoro
