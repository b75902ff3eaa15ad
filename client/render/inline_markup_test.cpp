/*
 * Feeds single lines to the inline transforms and compares the text that comes back. The rows fix
 * the edge cases that callers may lean on: unpaired and adjacent markers, spaces inside chapter
 * arguments, and counts that are too large or no number.
 */
#include "render/inline_markup.h"

#include <gtest/gtest.h>

#include "text/cp1251_literal.h"
#include "text/error.h"

using namespace kalvoro::literals;

namespace kalvoro {
namespace {

// The "&amp;" passes through unchanged, so an entity is not escaped twice.
TEST(EscapeTags, EscapesAngleBracketsOnly) { EXPECT_EQ(EscapeTags("<b>&amp;</b>"), "&lt;b&gt;&amp;&lt;/b&gt;"); }

struct PairCase {
  const char* line;
  const char* marker;
  const char* expected;
};

class ReplacePairsTable : public ::testing::TestWithParam<PairCase> {};

TEST_P(ReplacePairsTable, WrapsTextBetweenMarkers) {
  EXPECT_EQ(ReplacePairs(GetParam().line, GetParam().marker, "<", ">"), GetParam().expected);
}

// In "===T===" the first "==" is at 0 and the next at 4, so "=T" is wrapped and the last "=" is
// left over. In "*a* **b*" the pair already written stays wrapped, and pairing ends at the two
// adjacent markers.
INSTANTIATE_TEST_SUITE_P(ReplacePairs, ReplacePairsTable, ::testing::Values(
    PairCase{"a *b* c *d* e", "*", "a <b> c <d> e"},
    PairCase{"**x *b*", "*", "**x *b*"},          // markers side by side stop all pairing
    PairCase{"*a* **b*", "*", "<a> **b*"},
    PairCase{"a *b", "*", "a *b"},                // no partner
    PairCase{"*b*", "*", "<b>"},
    PairCase{"x*", "*", "x*"},
    PairCase{"==T==", "==", "<T>"},
    PairCase{"===T===", "==", "<=T>="},           // why "===" must be paired first
    PairCase{"", "*", ""}));

std::string Chapters(std::string_view line) { return ExpandChapters(std::string(line)); }

// The text after the closing bracket is dropped.
TEST(ExpandChapters, WritesLinksAndMarksTheCurrentChapter) {
  EXPECT_EQ(Chapters("Главы(Бытие,3,2) rest"_cp),
            "Главы:&nbsp; ((Бытие 1=1))&nbsp; <b>2</b>&nbsp; ((Бытие 3=3))"_cp);
}

// The current chapter is " 1" with its space and differs from "1", so both chapters are links. The
// count " 2" is still read as 2.
TEST(ExpandChapters, SpacesBelongToTheWords) {
  EXPECT_EQ(Chapters("Главы(Бытие, 2, 1)"_cp), "Главы:&nbsp; ((Бытие 1=1))&nbsp; ((Бытие 2=2))"_cp);
}

// 300 is 256 + 44, so the row ends at chapter 44.
TEST(ExpandChapters, CountTakesItsLowEightBits) {
  const std::string row = Chapters("Главы(К,300,0)"_cp);
  EXPECT_NE(row.find("((К 44=44))"_cp), std::string::npos);
  EXPECT_EQ(row.find("((К 45=45))"_cp), std::string::npos);
}

// The opening word is matched with its exact case and its bracket.
TEST(ExpandChapters, OtherLinesStayUnchanged) {
  EXPECT_EQ(Chapters("главы(К,3,1)"_cp), "главы(К,3,1)"_cp);
  EXPECT_EQ(Chapters("Главы"_cp), "Главы"_cp);
}

TEST(ExpandChapters, CountThatIsNoIntegerIsAnError) {
  EXPECT_THROW(Chapters("Главы(К,много,1)"_cp), Error);
  // There is no third word here, so an empty text is read as the count and fails.
  EXPECT_THROW(Chapters("Главы(К)"_cp), Error);
}

TEST(ExpandRule, ThreeOrMoreDashesMakeARule) {
  for (auto [line, expected] : {std::pair{"---", "<HR>"}, {"-----text", "<HR>text"}, {"--x", "--x"}}) {
    std::string text = line;
    ExpandRule(text);
    EXPECT_EQ(text, expected);
  }
}

}  // namespace
}  // namespace kalvoro
