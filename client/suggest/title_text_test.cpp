/*
 * Checks the normal form, the cleaning of typed UTF-8 and the splitting into words, with cp1251
 * literals as the expected values.
 */
#include "suggest/title_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"

namespace kalvoro::suggest {
namespace {

using namespace literals;

// A string_view does not turn into std::string implicitly, which the braced list of expected words
// needs.
std::string Cp(std::string_view text) { return std::string(text); }

TEST(TitleTextTest, IgnoresCaseYoHyphensQuotesSpacesAndStress) {
  struct Case {
    std::string_view written, normal;
  };
  const Case cases[] = {
      {"ЁЛКА"_cp, "елка"_cp},
      {"  Санкт-Петербург  "_cp, "санкт петербург"_cp},
      {"«Слово о полку»"_cp, "слово о полку"_cp},
      {"\"Ёлка\"  и   'ель'"_cp, "елка и ель"_cp},
      {"Кре&#769;щение — Госпо&#769;днее"_cp, "крещение господнее"_cp},
      {"KALVORO, ЭНЦИКЛОПЕДИЯ"_cp, "kalvoro, энциклопедия"_cp},
      {"1054"_cp, "1054"_cp},
      {"- -"_cp, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalText(c.written), c.normal) << Cp1251ToUtf8(c.written);
}

TEST(TitleTextTest, TypedTextDropsTheCombiningStressMark) {
  // The "[" has to survive, since the keyboard layout is read from this text before NormalText.
  EXPECT_EQ(TypedText("Кре\xCC\x81щение [х"), "Крещение [х"_cp);
}

TEST(TitleTextTest, WordsAreRunsOfLettersAndDigits) {
  std::vector<std::string> words;
  // This text is not normalized, yet the hyphen and the full stop still part words: "2-го" gives
  // "2" and "го".
  ForEachWord("kalvoro, энциклопедия 2-го т.1"_cp, [&](std::string_view word) { words.emplace_back(word); });
  EXPECT_EQ(words, (std::vector<std::string>{"kalvoro", Cp("энциклопедия"_cp), "2", Cp("го"_cp), Cp("т"_cp), "1"}));
}

}  // namespace
}  // namespace kalvoro::suggest
