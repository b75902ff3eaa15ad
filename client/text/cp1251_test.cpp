/*
 * Checks case mapping and the conversions between cp1251 and UTF-8. Expected values are mostly
 * literals converted at compile time, so one test pins those literals to raw bytes first.
 */
#include "text/cp1251.h"

#include <gtest/gtest.h>

#include <vector>

#include "text/cp1251_literal.h"
#include "text/utf8_buffer.h"

namespace kalvoro {
namespace {

using namespace literals;

TEST(Cp1251, LiteralsAreCp1251Bytes) {
  // Ё (0xA8) lies apart from the contiguous alphabet, ж (0xE6) within it.
  EXPECT_EQ("Ёж"_cp, std::string_view("\xA8\xE6"));
  EXPECT_EQ("a №"_cp, std::string_view("a \xB9"));
}

TEST(Cp1251, CaseMapping) {
  struct Case { std::string_view lower, upper; };
  const Case cases[] = {
      {"пример"_cp, "ПРИМЕР"_cp},
      {"ёлка"_cp, "ЁЛКА"_cp},
      {"abc xyz"_cp, "ABC XYZ"_cp},
      {"їжак ґанок є і ў ђ ѓ љ њ ќ ћ џ ј ѕ"_cp, "ЇЖАК ҐАНОК Є І Ў Ђ Ѓ Љ Њ Ќ Ћ Џ Ј Ѕ"_cp},
      {"1-2_«»№ "_cp, "1-2_«»№ "_cp},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UpperCase(c.lower), c.upper);
    EXPECT_EQ(LowerCase(c.upper), c.lower);
  }
}

TEST(Cp1251, EveryByteSurvivesUtf8RoundTrip) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  const std::string utf8 = Cp1251ToUtf8(all);
  std::string back;
  ASSERT_TRUE(Utf8ToCp1251(utf8, back));
  EXPECT_EQ(back, all);
  EXPECT_EQ(Cp1251ToUtf8("Ёж"_cp), "Ёж");
}

TEST(Cp1251, ABufferConvertsTextAfterTextAsEachAlone) {
  Utf8Buffer buffer;
  // The order matters: a short text after a long one would show leftover bytes if the buffer
  // returned its whole size, and the last text, the longest, makes it grow again.
  const std::vector<std::string_view> texts = {"Длинный текст, длиннее следующего"_cp, "Ёж"_cp, "", "abc",
                                               "Ещё длиннее, чем все тексты до него"_cp};
  for (const std::string_view text : texts)
    EXPECT_EQ(buffer.Convert(text), Cp1251ToUtf8(text)) << text;
}

TEST(Cp1251, Utf8OutsideTheCodePageIsRefused) {
  std::string out;
  EXPECT_FALSE(Utf8ToCp1251("日本", out));
  EXPECT_FALSE(Utf8ToCp1251("\xC3", out));        // cut sequence
  EXPECT_FALSE(Utf8ToCp1251("\xC0\x80", out));    // overlong NUL
  // The three bytes of 日 give one "?", because a valid sequence is skipped whole.
  EXPECT_EQ(Utf8ToCp1251Lossy("a日b"), "a?b");
}

}  // namespace
}  // namespace kalvoro
