/*
 * Checks the distance on word pairs with known typos, and the typos allowed on both sides of each
 * length where the number changes.
 */
#include "suggest/typo_distance.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp1251_literal.h"

namespace kalvoro::suggest {
namespace {

using namespace literals;

TEST(TypoDistanceTest, CountsEachKindOfTypoOnce) {
  struct Case {
    std::string_view a, b;
    int distance;
  };
  // "oklokol" becomes "koloko" by one swap at the start and one letter dropped at the end, hence
  // 2.
  const Case cases[] = {
      {"колокол"_cp, "колокол"_cp, 0}, {"калокол"_cp, "колокол"_cp, 1},  // wrong letter
      {"клокол"_cp, "колокол"_cp, 1},  {"коллокол"_cp, "колокол"_cp, 1},  // missing, extra
      {"oklokol", "koloko", 2},        {"окллокол"_cp, "колокол"_cp, 2},
      {"колоколь"_cp, "колокол"_cp, 1}, {"кллоокол"_cp, "колокол"_cp, 2},
      {"ab", "ba", 1},                   // swapped neighbours
      {"", "abc", 3},
  };
  // Both orders are tried because the distance must not depend on which word comes first.
  for (const Case& c : cases) {
    EXPECT_EQ(TypoDistance(c.a, c.b, 3), c.distance) << c.a << " / " << c.b;
    EXPECT_EQ(TypoDistance(c.b, c.a, 3), c.distance) << c.b << " / " << c.a;
  }
  // No letter matches, so the third row's least is 3 and the count ends there.
  EXPECT_EQ(TypoDistance("abcdef", "ghijkl", 2), 3);  // beyond the limit: limit + 1
}

TEST(TypoDistanceTest, ForgivesMoreTyposInLongerWords) {
  EXPECT_EQ(TyposAllowed(1), 0);
  EXPECT_EQ(TyposAllowed(3), 0);
  EXPECT_EQ(TyposAllowed(4), 1);
  EXPECT_EQ(TyposAllowed(7), 1);
  EXPECT_EQ(TyposAllowed(8), 2);
  EXPECT_EQ(TyposAllowed(20), 2);
}

}  // namespace
}  // namespace kalvoro::suggest
