/*
 * Renders links, footnotes and pictures through a RenderState from the shared fixture and compares
 * exact HTML. The link tests first store a few articles, since the same markup becomes a link or
 * italics depending on whether its title exists. The helpers make a new state for each call, while
 * the footnote tests hold one themselves to look at the collected notes.
 */
#include "render/links.h"

#include <gtest/gtest.h>

#include "text/cp1251_literal.h"
#include "text/error.h"
#include "render/render_fixture.h"

using namespace kalvoro::literals;

namespace kalvoro {
namespace {

// These four titles are stored in upper case and without "ё", the form a cleaned and upper-cased
// target has to reach to be found.
class LinksTest : public RenderFixture {
 protected:
  LinksTest() {
    AddArticle({.title = "ПРИМЕР"_cp, .text = "x"});
    AddArticle({.title = "ЕЛКА"_cp, .text = "x"});
    AddArticle({.title = "БЫТ 1"_cp, .text = "x"});
    AddArticle({.title = "СЛОВО (ЗНАЧЕНИЕ)"_cp, .text = "x"});
  }
  std::string Links(std::string_view line, bool lexicon = false) {
    RenderState state = State(lexicon);
    return ExpandLinks(std::string(line), state);
  }
};

struct LinkCase {
  std::string_view line;
  std::string_view html;
};

// Joins the fixture's articles with the table's parameter, so each row runs against a newly filled
// store.
class LinkTable : public LinksTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkTable, Expands) { EXPECT_EQ(Links(GetParam().line), GetParam().html); }

// The spaces inside "при  мер" shrink to one but do not vanish, so no article matches and the text
// is italic. In the row ending in "y)) z" a single ")" after x does not close the link. The extra
// "(" of "(((пример))" stays in front as text, and an unclosed "((" leaves empty italics and one
// bracket.
INSTANTIATE_TEST_SUITE_P(ExpandLinks, LinkTable, ::testing::Values(
    LinkCase{"см. ((пример)) и ((нет))"_cp,
             "см. <a href=\"ПРИМЕР.html\" title=\"пример\" class='existlink'>пример</a> и <i>нет</i>"_cp},
    LinkCase{"((  при  мер =Показ))"_cp, "<i>Показ</i>"_cp},
    LinkCase{"((При\"мер\"=\"Показ\"))"_cp,
             "<a href=\"ПРИМЕР.html\" title=\"Пример\" class='existlink'>\"Показ\"</a>"_cp},
    LinkCase{"((ёлка))"_cp, "<a href=\"ЕЛКА.html\" title=\"елка\" class='existlink'>ёлка</a>"_cp},
    LinkCase{"((Ёлка=ель))"_cp, "<a href=\"ЕЛКА.html\" title=\"Елка\" class='existlink'>ель</a>"_cp},
    LinkCase{"((Быт. 1:5=ст. 5))"_cp,
             "<a href=\"БЫТ 1.html#s5\" title=\"Быт 1\" class='existlink'>ст. 5</a>"_cp},
    LinkCase{"((Быт. 1, 5))"_cp, "<a href=\"БЫТ 1.html#s5\" title=\"Быт 1\" class='existlink'>Быт. 1, 5</a>"_cp},
    LinkCase{"((пример#s12=там))"_cp, "<a href=\"ПРИМЕР.html#s12\" title=\"пример\" class='existlink'>там</a>"_cp},
    LinkCase{"((слово (значение)))"_cp,
             "<a href=\"СЛОВО (ЗНАЧЕНИЕ).html\" title=\"слово (значение)\" class='existlink'>слово (значение)</a>"_cp},
    LinkCase{"((слово (значение)) x) y)) z"_cp, "<i>слово (значение)) x) y</i> z"_cp},
    LinkCase{"(((пример))"_cp, "(<a href=\"ПРИМЕР.html\" title=\"пример\" class='existlink'>пример</a>"_cp},
    LinkCase{"a ((b"_cp, "a <i></i>(b"_cp},
    LinkCase{"no links"_cp, "no links"_cp}));

// The verse anchor is still written in the lexicon.
TEST_F(LinksTest, LexiconLinksCarryNoHtmlTitleOrClass) {
  EXPECT_EQ(Links("((Быт. 1:5=ст. 5)) ((пример))"_cp, true),
            "<a href=\"БЫТ 1#s5\">ст. 5</a> <a href=\"ПРИМЕР\">пример</a>"_cp);
}

// The verse number also loses the spaces after its separator, as "5: 3" shows. "ёЁ" keeps its
// letter case, because cleaning does not change case.
TEST(CleanLinkTarget, Table) {
  using Case = std::pair<std::string_view, std::string_view>;
  for (auto [written, cleaned] : {Case{"  a   b  ", "a b"}, Case{"\"a\"", "a"}, Case{" a \" b", "a  b"},
                                  Case{"Мф. 5: 3"_cp, "Мф 5#s3"_cp}, Case{"a, b, 7", "a, b#s7"}, Case{"a,7x", "a,7x"},
                                  Case{"ёЁ"_cp, "еЕ"_cp}})
    EXPECT_EQ(CleanLinkTarget(written), cleaned) << written;
}

// The lone "(" after each link touches the next "((" once the pieces are joined only by its own
// position, so each link but the first follows a third bracket that has to come out as text.
TEST_F(LinksTest, ManyLinksOnOneLine) {
  std::string line;
  std::string expected;
  for (int i = 0; i < 1000; ++i) {
    line += "((пример)) ("_cp;
    expected += "<a href=\"ПРИМЕР.html\" title=\"пример\" class='existlink'>пример</a> ("_cp;
  }
  EXPECT_EQ(Links(line), expected);
}

class FootnotesTest : public RenderFixture {};

TEST_F(FootnotesTest, TwoFootnotesOnOneLineAreNumberedInTurn) {
  RenderState state = State();
  // One note is already in the list, so the marks on this line start at 2.
  state.footnotes.push_back("earlier");
  EXPECT_EQ(ExtractFootnotes("a[[one]]b[[two]]c", state),
            "a <a NAME = \"b2\" href = \"#a2\">[2]</a>b <a NAME = \"b3\" href = \"#a3\">[3]</a>c");
  EXPECT_EQ(state.footnotes, (std::vector<std::string>{"earlier", "one", "two"}));
}

// The first "]]" is at 1 and the "[[" at 4, so note 1 is empty and "x]]y" is copied before its
// mark. Copying resumes behind that "]]", at 3, which writes "y" a second time; the same "[[" then
// pairs with the later "]]" and gives "z".
TEST_F(FootnotesTest, ClosingBeforeOpeningMakesAnEmptyFootnoteAndRepeatsText) {
  RenderState state = State();
  EXPECT_EQ(ExtractFootnotes("x]]y[[z]]w", state),
            "x]]y <a NAME = \"b1\" href = \"#a1\">[1]</a>y <a NAME = \"b2\" href = \"#a2\">[2]</a>w");
  EXPECT_EQ(state.footnotes, (std::vector<std::string>{"", "z"}));
}

// With one of the two markers missing the line comes back as it was and no note is stored.
TEST_F(FootnotesTest, UnpairedMarkersLeaveTheLine) {
  RenderState state = State();
  EXPECT_EQ(ExtractFootnotes("a[[b", state), "a[[b");
  EXPECT_EQ(ExtractFootnotes("a]]b", state), "a]]b");
  EXPECT_TRUE(state.footnotes.empty());
}

class PicturesTest : public RenderFixture {
 protected:
  std::string Pictures(std::string_view line, bool lexicon = false) {
    RenderState state = State(lexicon);
    return ExpandPictures(std::string(line), state);
  }
};

// The file name is the number padded to six digits, and the full picture's name has an "a" in
// front.
TEST_F(PicturesTest, FullPictureLinksTheFile) {
  AddPicture(7, "Храм"_cp, true, true);
  const std::string folder = ImagesFolder() + "abc/";
  EXPECT_EQ(Pictures("a@7@b"),
            "a<TABLE class=\"pic\" width=\"1%\"><tr><td><a href=\"" + folder +
                "a000007.jpg\" target=_BLANK><img src=\"" + folder +
                std::string("000007.jpg\" title=\"Храм\" border=0></a></td></tr><tr><td class=\"picdesc\">Храм"
                            "</td></tr></table>b"_cp));
}

// "0007" finds picture 7, yet the page address repeats the number as it was written.
TEST_F(PicturesTest, ReducedPictureOnlyLinksThePictureServerPage) {
  AddPicture(7, "Храм"_cp, true, false);
  EXPECT_EQ(Pictures("@0007@"),
            "<TABLE class=\"pic\" width=\"1%\"><tr><td><a href=\"http://site/pictures/0007.html\"><img src=\"" +
                ImagesFolder() +
                std::string("abc/000007.jpg\" title=\"Храм\" border=0></a></td></tr><tr><td class=\"picdesc\">Храм"
                            "</td></tr></table>"_cp));
}

// Picture 7 has a full file but no reduced one, and 9 was not added: both marks vanish. Picture 8
// has both files, so its empty result comes from the lexicon flag alone.
TEST_F(PicturesTest, MissingPictureOrLexiconLeavesNoTrace) {
  AddPicture(7, "Храм"_cp, false, true);
  AddPicture(8, "Храм"_cp, true, true);
  EXPECT_EQ(Pictures("a@7@b@9@c"), "abc");
  EXPECT_EQ(Pictures("a@8@b", true), "ab");
  EXPECT_EQ(Pictures("a@x@b"), "a@x@b");
}

// 4294967296 is 2 to the power 32, one more than the largest unsigned 32-bit number.
TEST_F(PicturesTest, NumberBeyondThirtyTwoBitsIsAnError) { EXPECT_THROW(Pictures("@4294967296@"), Error); }

}  // namespace
}  // namespace kalvoro
