/*
 * Runs pairs of typed and expected texts through OnOtherLayout, in both directions.
 */
#include "suggest/keyboard_layout.h"

#include <gtest/gtest.h>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"

namespace kalvoro::suggest {
namespace {

using namespace literals;

TEST(KeyboardLayoutTest, TakesEachLayoutForTheOther) {
  struct Case {
    std::string_view typed, meant;
  };
  // Signs matter as much as letters: "[" and "{" both give "х", while the comma after a Cyrillic
  // word becomes "?", the shifted key it shares on the Latin layout.
  const Case cases[] = {
      {"[hfv", "храм"_cp},
      {"ghbdtn", "привет"_cp},
      {"Ghbdtn", "привет"_cp},
      {"{hfv", "храм"_cp},
      {"ktnjgbcm", "летопись"_cp},
      {",kfujdtcn", "благовест"_cp},
      {"`krf", "ёлка"_cp},
      {"gj'n", "поэт"_cp},
      {"лфдмщкщ"_cp, "kalvoro"},
      {"Лфдмщкщ, эьфсы"_cp, "kalvoro? 'macs"},
      {"руддщ цщкдв"_cp, "hello world"},
      {"1054", "1054"},
      {"cnjty чм"_cp, "стоен xv"_cp},  // each word by its own letters
  };
  // The typed text is converted to UTF-8 so that a failure message is readable.
  for (const Case& c : cases) EXPECT_EQ(OnOtherLayout(c.typed), c.meant) << Cp1251ToUtf8(c.typed);
}

}  // namespace
}  // namespace kalvoro::suggest
