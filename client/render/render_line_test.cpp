/*
 * Checks ProcessLine against expected HTML. SingleLine runs a table of independent lines, each
 * with a fresh state; further tests pass several lines through one state to show how list depths
 * and nowiki blocks carry over, or set up the state by hand.
 */
#include "render/render_line.h"

#include <gtest/gtest.h>

#include "text/cp1251_literal.h"
#include "render/render_fixture.h"

using namespace kalvoro::literals;

namespace kalvoro {
namespace {

class RenderLineTest : public RenderFixture {
 protected:
  // Renders lines in order with one state, as RenderText does.
  std::vector<std::string> Render(std::vector<std::string> lines, bool lexicon = false) {
    // One line more than given, so none of the rendered lines is the last and a blank one becomes
    // "<P>".
    RenderState state = State(lexicon, lines.size() + 1);
    for (size_t i = 0; i < lines.size(); ++i) {
      state.lineIndex = i;
      lines[i] = ProcessLine(lines[i], state);
    }
    return lines;
  }
  std::string One(std::string_view line, bool lexicon = false) { return Render({std::string(line)}, lexicon)[0]; }
};

struct LineCase {
  std::string_view line;
  std::string_view html;
};

class SingleLine : public RenderLineTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(SingleLine, Renders) { EXPECT_EQ(One(GetParam().line), GetParam().html); }

// Some cases show order and limits: only spaces make a line blank, so a tab stays; "{{only}}" is
// blank once its call is removed; the map pattern reaches to the last "))" and takes "((ещё))"
// with it.
INSTANTIATE_TEST_SUITE_P(RenderLine, SingleLine, ::testing::Values(
    LineCase{"==Заголовок=="_cp, "<h3>Заголовок</h3>"_cp},
    LineCase{"===Раздел==="_cp, "<h4>Раздел</h4>"_cp},
    LineCase{"", "<P>"},
    LineCase{"   ", "<P>"},
    LineCase{"\t", "\t"},
    LineCase{"a{{x}}b{{y}}c", "ac"},
    LineCase{"{{only}}", "<P>"},
    LineCase{"**x *b*", "<ul><ul><li>x *b*</li>"},  // "**" stops the pairing, then makes a list
    LineCase{"*b* _i_ ^box^ ~right~",
             "<b>b</b> <i>i</i> <table align=\"right\" class=\"vrezka\" width=\"250px\"><tr><td>box"
             "</td></tr></table> <P align=\"right\"><b>right</b></P>"},
    LineCase{"x **a** *b*", "x **a** *b*"},
    LineCase{"мо'ре"_cp, "мо&#769;ре"_cp},
    LineCase{"d'or", "d'or"},
    LineCase{"---", "<HR>"},
    LineCase{"----text", "<HR>text"},
    LineCase{"::deep", "<dir><dir>deep</dir></dir>"},
    LineCase{"%%Словники%%x"_cp, " x"},
    LineCase{"#1, 2#Текст|Text"_cp,
             "<table width=\"100%\"><tr bgcolor=\"#EFEFEF\"><td width=\"50%\"><font color=\"blue\">1, 2</font>"
             "<a name=\"s1, 2\">&nbsp;</a> <b>Текст</b></td><td width=\"50%\"><font color=\"blue\">1, 2</font> "
             "<b>Text</b></td></tr></table>"_cp},
    LineCase{"((Карты: 55.75, 37.61, 12, Москва)) ((ещё))"_cp,
             "<a href=\"http://ya/?ll=37.61,55.75&z=12&l=sat,skl&pt=37.61,55.75\">Яндекс-карты</a>, <a href=\""
             "http://go/?ll=55.75,37.61&zoom=12&t=h&q=55.75,37.61\">Google maps</a>"_cp}));

TEST_F(RenderLineTest, ListLineWithOneMoreStarLosesItsMarker) {
  // The leading star pairs with the one in the text before lists are made.
  EXPECT_EQ(One("*a *b"), "<b>a </b>b");
}

TEST_F(RenderLineTest, AddressKeepsStarsButHeadingsArePaired) {
  // Headings are paired before the check for "a href", bold after it, so the address keeps the
  // stars around b.
  EXPECT_EQ(One("==T== *b* www.a.ru"), "<h3>T</h3> *b* <a href=\"http://www.a.ru\">http://www.a.ru</a>");
}

TEST_F(RenderLineTest, FootnoteMarkDoesNotStopBoldPairs) {
  EXPECT_EQ(One("*b*[[note]]"), "<b>b</b> <a NAME = \"b1\" href = \"#a1\">[1]</a>");
}

TEST_F(RenderLineTest, NestedAndMixedLists) {
  // The second line opens only one more list; the third closes both before the numbered one
  // starts, and plain text closes that.
  EXPECT_EQ(Render({"*a", "**b", "#c", "d"}),
            (std::vector<std::string>{"<ul><li>a</li>", "<ul><li>b</li>", "</ul></ul><ol><li>c</li>", "</ol>d"}));
}

TEST_F(RenderLineTest, ColonAfterListClosesItButKeepsTheColon) {
  EXPECT_EQ(Render({"*a", ":b"}), (std::vector<std::string>{"<ul><li>a</li>", "</ul>:b"}));
}

TEST_F(RenderLineTest, StressMarkForTheLexiconDropsTheApostrophe) { EXPECT_EQ(One("мо'ре"_cp, true), "море"_cp); }

TEST_F(RenderLineTest, ArticleCountMacro) {
  AddArticle({.title = "А"_cp, .text = ""});
  AddArticle({.title = "Б"_cp, .text = ""});
  AddArticle({.title = "В"_cp, .text = "", .redirect = "1"});
  // Reopening refreshes the count, which leaves out the redirect: two of three.
  Reopen();
  EXPECT_EQ(One("Всего %%COUNT%% статей"_cp), "Всего 2 статей"_cp);
}

TEST_F(RenderLineTest, NowikiOnOneLine) {
  EXPECT_EQ(One("*a* <nowiki>*b* <x></nowiki> *c*"), "<b>a</b> *b* <x> <b>c</b>");
}

TEST_F(RenderLineTest, NowikiBlockOverLines) {
  // Inside the block the empty line stays empty instead of becoming "<P>", and only text in a
  // block still open at the line end is escaped.
  EXPECT_EQ(Render({"x<nowiki>*a*", "", "<b>*c*</b>", "y</nowiki>*d*"}),
            (std::vector<std::string>{"x*a*", "", "&lt;b&gt;*c*&lt;/b&gt;", "y<b>d</b>"}));
}

TEST_F(RenderLineTest, TextAfterNowikiUpdatesListsBeforeTextInFront) {
  RenderState state = State(false, 3);
  state.nowiki = true;
  // The tail "*b" opens a list first; the head is then rendered without markers and closes it.
  EXPECT_EQ(ProcessLine("x</nowiki>*b", state), "x<ul><li>b</li>");
  // "*c" meets the list already open and adds only its item; then "a" has no star, closes the list
  // and leaves depth 0.
  EXPECT_EQ(ProcessLine("a<nowiki>n</nowiki>*c", state), "</ul>an<li>c</li>");
  EXPECT_FALSE(state.nowiki);
  EXPECT_EQ(state.ulDepth, 0);
}

TEST_F(RenderLineTest, LastLineStaysEmpty) {
  RenderState state = State(false, 2);
  // Index 1 of two lines is the last, where blank text is not turned into "<P>".
  state.lineIndex = 1;
  EXPECT_EQ(ProcessLine("", state), "");
  EXPECT_EQ(ProcessLine("  ", state), "  ");
}

}  // namespace
}  // namespace kalvoro
