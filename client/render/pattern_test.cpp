/*
 * Checks the cp1251 tables against PCRE2's own and then the behaviour of Pattern: classes, case
 * folding, ranges, anchors, replacement templates and errors. The table test compares raw bytes,
 * while the others work through Pattern itself.
 */
#include "render/pattern.h"

// Must stand before pcre2.h, which uses it to map the plain pcre2_ names to the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include <gtest/gtest.h>

#include "text/cp1251_literal.h"
#include "text/error.h"
#include "render/pattern_tables.h"

using namespace kalvoro::literals;

namespace kalvoro {
namespace {

std::string Replaced(std::string_view pattern, std::string_view input, std::string_view replacement) {
  // ReplaceAll edits its argument in place, so the input is copied first.
  std::string text(input);
  Pattern(pattern).ReplaceAll(text, replacement);
  return text;
}

TEST(PatternTables, AsciiHalfAgreesWithPcreOwnTablesExceptVerticalTab) {
  const uint8_t* own = pcre2_maketables(nullptr);  // the "C" locale: ASCII only
  const PatternTables& ours = Cp1251PatternTables();
  for (size_t section : {0u, 256u, 832u})
    for (size_t c = 0; c < 128; ++c)
      if (c != 11) {
        EXPECT_EQ(ours[section + c], own[section + c]) << section << " " << c;
      }
  // The first 16 bytes of a bitmap cover characters 0 to 127. Byte 1 of the space bitmap at 512
  // covers 8 to 15 and is left out because vertical tab, 11, differs there.
  for (size_t bits = 512; bits < 832; bits += 32)
    for (size_t byte = 0; byte < 16; ++byte)
      if (!(bits == 512 && byte == 1)) {
        EXPECT_EQ(ours[bits + byte], own[bits + byte]) << bits << " " << byte;
      }
  pcre2_maketables_free(nullptr, own);
}

TEST(Pattern, WordClassHoldsExactlyTheDigitsLatinUnderscoreAndRussianLetters) {
  const Pattern word("^\\w$");
  int count = 0;
  for (int c = 0; c < 256; ++c) count += word.Matches(std::string(1, static_cast<char>(c)));
  // 10 digits, 52 Latin letters, the underscore and 66 Russian letters make 129.
  EXPECT_EQ(count, 129);
  for (std::string_view letter : {"ё"_cp, "Ё"_cp, "я"_cp, "А"_cp, "_"_cp})
    EXPECT_TRUE(word.Matches(letter)) << letter;
  for (std::string_view other : {"і"_cp, "№"_cp, "-"_cp, "\xA0"_cp})
    EXPECT_FALSE(word.Matches(other)) << other;
}

TEST(Pattern, SpaceClassHoldsExactlyFiveCharacters) {
  const Pattern space("^\\s$");
  std::string found;
  for (int c = 0; c < 256; ++c)
    if (space.Matches(std::string(1, static_cast<char>(c)))) found += static_cast<char>(c);
  EXPECT_EQ(found, "\t\n\f\r ");
  const Pattern nonSpace("^\\S$");
  EXPECT_TRUE(nonSpace.Matches("\v"));
  EXPECT_TRUE(nonSpace.Matches("\xA0"));
}

TEST(Pattern, CaseInsensitiveFoldsCp1251LettersIncludingYo) {
  EXPECT_TRUE(Pattern("(?i)^ёлка$"_cp).Matches("ЁЛКА"_cp));
  EXPECT_TRUE(Pattern("(?i)^[а-я]+$"_cp).Matches("ПРИВЕТ"_cp));
  EXPECT_TRUE(Pattern("(?i)^www$").Matches("WwW"));
  EXPECT_FALSE(Pattern("^ёлка$"_cp).Matches("ЁЛКА"_cp));
}

TEST(Pattern, RangesAreByteRanges) {
  // А to я is 0xC0 to 0xFF in cp1251; Ё at 0xA8 and ё at 0xB8 fall below it.
  const Pattern russian("^[А-я]$"_cp);
  EXPECT_TRUE(russian.Matches("Ж"_cp));
  EXPECT_FALSE(russian.Matches("Ё"_cp));
  EXPECT_FALSE(russian.Matches("ё"_cp));
}

TEST(Pattern, DotMatchesLineBreaksAndDollarOnlyTheVeryEnd) {
  EXPECT_EQ(Replaced("(\\{\\{.+\\}\\})", "a{{b\r\nc}}d", ""), "ad");
  EXPECT_FALSE(Pattern("x$").Matches("x\n"));
  EXPECT_TRUE(Pattern("x$").Matches("ax"));
}

struct TemplateCase {
  const char* replacement;
  const char* expected;
};

class TemplateExpansion : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(TemplateExpansion, ExpandsAgainstAbc) {
  EXPECT_EQ(Replaced("(a)(b)(x)?c", "-abc-", GetParam().replacement), GetParam().expected);
}

// Braces end a group number early: "${2}1" is group 2 followed by "1", while "$21" asks for group
// 21 and yields nothing. References that cannot be read are copied as they stand.
INSTANTIATE_TEST_SUITE_P(Pattern, TemplateExpansion, ::testing::Values(
    TemplateCase{"[$1|$2]", "-[a|b]-"},
    TemplateCase{"${2}1", "-b1-"},
    TemplateCase{"$21", "--"},             // group 21: beyond the group limit
    TemplateCase{"$&$&", "-abcabc-"},
    TemplateCase{"$3.", "-.-"},            // a group that took no part
    TemplateCase{"\\$1\\\\", "-$1\\-"},
    TemplateCase{"$x${}${1", "-$x${}${1-"},
    TemplateCase{"&#769;", "-&#769;-"}));

TEST(Pattern, GroupsFifteenAndAboveAreEmpty) {
  const std::string groups = "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)(m)(n)(o)(p)";
  EXPECT_EQ(Replaced(groups, "abcdefghijklmnop", "$14|$15|$16"), "n||");
}

TEST(Pattern, EmptyMatchesAdvanceOneCharacter) {
  // Empty matches before a and b, then "xx", then empty matches before c and at the end: five
  // dashes, two of them side by side.
  EXPECT_EQ(Replaced("x*", "abxxc", "-"), "-a-b--c-");
}

TEST(Pattern, StressMarkPatternWithEscapedApostrophe) {
  EXPECT_EQ(Replaced("([АаУуЕеОоИиЯяЮюЭэЁёЫы])(\\'){1}"_cp, "мо'ре ё'"_cp, "$1&#769;"),
            "мо&#769;ре ё&#769;"_cp);
}

TEST(Pattern, BadPatternIsAnError) { EXPECT_THROW(Pattern("(a"), Error); }

}  // namespace
}  // namespace kalvoro
