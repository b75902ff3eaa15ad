/*
 * Checks the keys as callers use them, by plain string comparison, first through a sort and then
 * on single pairs.
 */
#include "store/title_sort_key.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "text/cp1251_literal.h"

namespace kalvoro {
namespace {

using namespace literals;

TEST(TitleSortKeyTest, OrdersTitlesAsARussianReaderExpects) {
  // ЁЛКА stands before ЕЛЬ because Е and Ё share a primary weight, so К against Ь decides; in ЕЖ
  // and ЁЖ only the secondary weight differs.
  const std::vector<std::string> in_order = {
      std::string("1812"),         std::string("А"_cp),   std::string("АИСТ"_cp), std::string("ЕЖ"_cp),
      std::string("ЁЖ"_cp),        std::string("ЁЛКА"_cp), std::string("ЕЛЬ"_cp), std::string("ЖУК"_cp),
      std::string("ЯК"_cp),        std::string("ABC"),    std::string("abd"),     std::string("ZEBRA"),
  };
  // Starts from the reverse order, so the list cannot pass unless the keys really move the titles.
  std::vector<std::string> shuffled(in_order.rbegin(), in_order.rend());
  std::sort(shuffled.begin(), shuffled.end(),
            [](const std::string& a, const std::string& b) { return TitleSortKey(a) < TitleSortKey(b); });
  EXPECT_EQ(shuffled, in_order);
}

TEST(TitleSortKeyTest, IgnoresCaseAndSeparatesDifferentTexts) {
  EXPECT_EQ(TitleSortKey("ёж"_cp), TitleSortKey("ЁЖ"_cp));
  EXPECT_NE(TitleSortKey("ЕЖ"_cp), TitleSortKey("ЁЖ"_cp));
  EXPECT_LT(TitleSortKey("Е"_cp), TitleSortKey("ЕА"_cp));
  // An empty title gives bytes 00 00 and a space begins with 00 21, so the empty one comes first.
  EXPECT_LT(TitleSortKey(""), TitleSortKey(" "));
}

}  // namespace
}  // namespace kalvoro
