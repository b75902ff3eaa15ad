/*
 * Checks which names are refused as path parts and how cp1251 text is encoded for an address.
 */
#include "sync/safe_names.h"

#include <gtest/gtest.h>

#include "text/cp1251_literal.h"

namespace kalvoro {
namespace {

using namespace literals;

TEST(IsSafeName, RefusesNamesThatLeaveTheirFolder) {
  // Length 4 keeps the NUL and the "c"; as a plain literal the name would be "ab", which is
  // accepted.
  for (const std::string_view name : std::initializer_list<std::string_view>{"..", ".", "../x", "a/b", "/", std::string_view("ab\0c", 4)})
    EXPECT_FALSE(IsSafeName(name)) << name;
  for (const std::string_view name : std::initializer_list<std::string_view>{"abc", "...", "..a", "a.b", "AC\\DC", "", "ЁЖИК"_cp})
    EXPECT_TRUE(IsSafeName(name)) << name;
}

TEST(AddressSegment, EncodesEverythingButPlainCharacters) {
  EXPECT_EQ(AddressSegment("abc-1._~"), "abc-1._~");
  EXPECT_EQ(AddressSegment("a b?#/%"), "a%20b%3F%23%2F%25");
  // One cp1251 byte becomes two UTF-8 bytes, hence two escapes.
  EXPECT_EQ(AddressSegment("Ё"_cp), "%D0%81");
}

}  // namespace
}  // namespace kalvoro
