/*
 * Checks the locale mapping, the sort keys and the order built from them, mostly with Russian
 * words. Sorted runs the whole path from locale id to ordered words, while the other tests compare
 * single keys.
 */
#include "vqpack/collation.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vqpack {
namespace {

std::vector<std::u16string> Sorted(std::vector<std::u16string> words, int lcid, bool ignore_case) {
  Collation collation(IcuLocaleForLcid(lcid), ignore_case);
  std::vector<std::string> keys;
  // Each key is copied, because the next Key call overwrites the collation's buffer.
  for (const auto& w : words) keys.emplace_back(collation.Key(w));
  // The views are made once all the keys are stored; a growing vector would move the strings and
  // leave earlier views dangling.
  std::vector<SortKey> views(keys.begin(), keys.end());
  std::vector<std::u16string> out;
  for (uint32_t i : SortedOrder(views)) out.push_back(words[i]);
  return out;
}

TEST(CollationTest, MapsWindowsLocaleIds) {
  // 25 names a language alone; 1049 is 4 * 256 + 25, the same language with a region.
  EXPECT_EQ(IcuLocaleForLcid(25), "ru");
  EXPECT_EQ(IcuLocaleForLcid(1049), "ru_RU");
  EXPECT_EQ(IcuLocaleForLcid(1033), "en_US");
  EXPECT_EQ(IcuLocaleForLcid(1058), "uk_UA");
  EXPECT_EQ(IcuLocaleForLcid(1031), "de_DE");
}

TEST(CollationTest, OrdersByTheRussianAlphabet) {
  // "ё" differs from "е" at the secondary level, so the second letters decide here: д, ж, л put
  // "ёж" between "еда" and "Ель".
  EXPECT_EQ(Sorted({u"ящик", u"ёж", u"еда", u"жук", u"Ель", u"абрикос"}, 25, true),
            (std::vector<std::u16string>{u"абрикос", u"еда", u"ёж", u"Ель", u"жук", u"ящик"}));
}

TEST(CollationTest, IgnoringCaseMakesCaseVariantsEqualAndKeepsSourceOrder) {
  EXPECT_EQ(Sorted({u"Bb", u"aa", u"BB", u"bb"}, 25, true), (std::vector<std::u16string>{u"aa", u"Bb", u"BB", u"bb"}));
  Collation ignore(IcuLocaleForLcid(25), true);
  const std::string upper(ignore.Key(u"СЛОВО"));
  EXPECT_TRUE(KeyEqual(upper, ignore.Key(u"слово")));
  Collation respect(IcuLocaleForLcid(25), false);
  const std::string respected(respect.Key(u"СЛОВО"));
  EXPECT_FALSE(KeyEqual(respected, respect.Key(u"слово")));
}

TEST(CollationTest, PunctuationIsSignificant) {
  Collation collation(IcuLocaleForLcid(25), true);
  const std::string hyphen(collation.Key(u"re-cover"));
  EXPECT_FALSE(KeyEqual(hyphen, collation.Key(u"recover")));
  const std::string apostrophe(collation.Key(u"o'clock"));
  EXPECT_FALSE(KeyEqual(apostrophe, collation.Key(u"oclock")));
}

TEST(CollationTest, SortsLongKeysSharingALongPrefix) {
  std::vector<std::u16string> words;
  // The shared beginning fills the eight-byte prefix, so the order has to come from the full key
  // comparison.
  for (char16_t c : std::u16string(u"яюэабв")) words.push_back(u"переподготовка-" + std::u16string(1, c));
  auto expected = words;
  // For these six letters the code unit order is the alphabetical order.
  std::sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.back() < b.back(); });
  EXPECT_EQ(Sorted(words, 25, true), expected);
}

}  // namespace
}  // namespace vqpack
