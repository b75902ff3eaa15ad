/*
 * Runs the page formatter on small stores set up through the fixture and compares the HTML, from
 * one page checked byte for byte to single fragments. The cases cover missing articles, status
 * messages, titles with anchors, the lexicon page, footnotes, the calendar macro and renderings
 * that throw. Most expected texts repeat template lines, so a change to a template has to be made
 * here as well.
 */
#include "render/page_formatter.h"

#include <gtest/gtest.h>

#include "store/article_fields.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "render/render_fixture.h"

using namespace kalvoro::literals;

namespace kalvoro {
namespace {

std::string Crlf(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The start of the rendered calendar. It relies on a today of 14 January, which is 1 January in
// the old style, 13 days earlier.
const std::string_view kCalendarHead = "<h3>1 ЯНВАРЯ</h3><P><b>14 января по новому стилю</b><P>"_cp;

class FormatterTest : public RenderFixture {};

// The body is just the "\r\n " that Build appends. It splits into an empty line and a blank one,
// which each become a P tag, and the extra line of RenderBody closes the body as an empty line.
TEST_F(FormatterTest, EmptyArticlePageIsExact) {
  const int id = AddArticle({.title = "ПУСТО"_cp, .text = ""});
  Reopen();
  const std::string expected = Crlf({
      "<HTML>", "<HEAD>", "<TITLE>Kalvoro</TITLE>",
      "<link rel=\"stylesheet\" type=\"text/css\" media=\"all\" href=\"../style.css\">",
      "<META content=\"text/html; charset=windows-1251\" http-equiv=Content-Type>", "</HEAD>", "<BODY>",
      "<table border=0 width=\"100%\">", "<tr><td>", "<IMG src=\"../kalvoro.png\" class=\"noborder\" >",
      "</td><td align=\"right\">", "<P><b>Локальная редакция"_cp, "<br>от 15.01.2008 12:34</b>"_cp,
      "</td></tr></table>", "",
      "<table border=\"0\" cellspacing=\"2\" cellpadding=\"3\" align=\"center\" width=\"100%\">",
      "<tr><td width=\"100%\" valign=\"middle\" class=\"NavMenu\" align=\"center\">", "",
      "<i>О проекте</i>"_cp, " | <i>Клиент</i>"_cp, " | <i>Содержание</i>"_cp, " | <i>Хронология</i>"_cp,
      " | <i>Календарь</i>"_cp, "", "",
      "", "</td></tr></table>", "", "<h2>ПУСТО</h2>"_cp, "", "<P><center><font color=\"blue\"><b>", "",
      "</b></font>", "</center><P>", "", "<TABLE border=\"0\" width=\"100%\" class=\"article\"><tr><td>",
      "<P>", "<P>", "",
      "</td></tr></TABLE>", "<P><br>", "<table width='98%' border=0 cellspacing=0 cellpadding=8>",
      "<tr><td align=left valign=center bgcolor=\"#EEEEEE\">", "",
      "<p><center><b>KALVORO - открытая православная энциклопедия: <a href=\"http://site/articles/1.html\">"
      "http://site/articles/1.html</a></b>"_cp,
      "", "</td></tr></table>", "</BODY>", "</HTML>"});
  // The expected page spells out "articles/1.html", so a different id is reported here before the
  // long comparison.
  ASSERT_EQ(id, 1);
  EXPECT_EQ(Formatter().BuildPage("ПУСТО"_cp), expected);
}

// With no article the body has no lines, and only the extra empty line of RenderBody stands
// between the table tags. The address stays the bare site address, without "/articles/".
TEST_F(FormatterTest, MissingArticleGivesAnEmptyBodyAndTheBareAddress) {
  const std::string page = Formatter().BuildPage("НИЧТО"_cp);
  EXPECT_TRUE(Contains(page, "<h2>НИЧТО</h2>"_cp));
  EXPECT_TRUE(Contains(page, "<b>\r\n\r\n</b></font>"));
  EXPECT_TRUE(Contains(page, "class=\"article\"><tr><td>\r\n\r\n</td></tr></TABLE>"));
  EXPECT_TRUE(Contains(page, "<a href=\"http://site\">http://site</a>"));
  EXPECT_TRUE(Contains(page, "<br>от ---</b>"_cp));
}

// The menu entry "Клиент" becomes a link because its article exists here; in the exact page above
// it is plain italics.
TEST_F(FormatterTest, StatusMessagesAndTheMenuLinks) {
  AddArticle({.title = "КЛИЕНТ"_cp, .text = "x"});
  AddArticle({.title = "А"_cp, .text = "x", .status = "0"});
  AddArticle({.title = "Б"_cp, .text = "x", .status = "1"});
  EXPECT_TRUE(Contains(Formatter().BuildPage("А"_cp),
                       "<b>\r\nВнимание, эта статья еще не окончена и содержит лишь часть необходимой информации."
                       "\r\n</b>"_cp));
  const std::string page = Formatter().BuildPage("Б"_cp);
  EXPECT_TRUE(Contains(page, "<b>\r\nВ этой статье неполная разметка.\r\n</b>"_cp));
  EXPECT_TRUE(Contains(page, " | <a href=\"КЛИЕНТ.html\" title=\"Клиент\" class='existlink'>Клиент</a>\r\n"_cp));
}

// The heading shows the title just as it was asked for, lower case and "#s5" included, while the
// address carries the id of the article found as "ПРИМЕР".
TEST_F(FormatterTest, TitleWithAnchorIsShownButLookedUpWithout) {
  const int id = AddArticle({.title = "ПРИМЕР"_cp, .text = "текст"_cp});
  const std::string page = Formatter().BuildPage("пример#s5"_cp);
  EXPECT_TRUE(Contains(page, "<h2>пример#s5</h2>"_cp));
  EXPECT_TRUE(Contains(page, "<tr><td>\r\nтекст\r\n<P>\r\n\r\n</td>"_cp));
  EXPECT_TRUE(Contains(page, "http://site/articles/" + std::to_string(id) + ".html"));
}

// In a lexicon page the accent mark of "мо'ре" goes, the picture "@1@" leaves nothing, and a link
// names the title without ".html". Status "2" has no message, so its line in the header is empty.
TEST_F(FormatterTest, LexiconPage) {
  AddArticle({.title = "ХРОНОЛОГИЯ"_cp, .text = "x"});
  AddArticle({.title = "А"_cp, .text = "мо'ре ((хронология)) @1@"_cp, .status = "1"});
  const int id = AddArticle({.title = "Б"_cp, .text = "", .status = "2"});
  EXPECT_TRUE(Formatter().BuildVqPage("А"_cp).starts_with(
      "Открытая православная энциклопедия \"KALVORO\".\r\n<hr>\r\n<P><center><font color=\"blue\"><b>"
      "В этой статье неполная разметка.</b></font></center><P>\r\n"
      "море <a href=\"ХРОНОЛОГИЯ\">хронология</a> \r\n<P>\r\n\r\n<P><br>\r\n"_cp));
  const std::string page = Formatter().BuildVqPage("Б"_cp);
  EXPECT_TRUE(page.starts_with("Открытая православная энциклопедия \"KALVORO\".\r\n<hr>\r\n\r\n<P>\r\n"_cp));
  EXPECT_TRUE(page.ends_with("<a href=\"http://site/articles/" + std::to_string(id) + ".html\">http://site/articles/" +
                             std::to_string(id) + std::string(".html</a></b>\r\n<br>\r\n<a href=\"О KALVORO\">"
                             "О проекте</a> | \r\n<a href=\"ХРОНОЛОГИЯ\">Хронология</a> | \r\n<a href=\"КАЛЕНДАРЬ\">"
                             "Календарь</a> | \r\n<a href=\"КЛИЕНТ\">Клиент</a> \r\n</td></tr></table>\r\n\r\n"_cp)));
}

// The calendar goes in after the page's own footnotes are listed. Its note is therefore number 1
// again, and its note list, with a rule of its own, stands in the middle of the page where the
// macro was, before the list of "one" and "two".
TEST_F(FormatterTest, FootnotesNumberOverThePageAndAgainInTheCalendar) {
  AddArticle({.title = "1 ЯНВАРЯ"_cp, .text = "c[[cal]]"});
  EXPECT_EQ(Formatter().RenderText("a[[one]]\r\nb[[two]] %%CALEND%%\r\n ", false),
            std::string("a <a NAME = \"b1\" href = \"#a1\">[1]</a>\r\n"
                        "b <a NAME = \"b2\" href = \"#a2\">[2]</a> ") +
                std::string(kCalendarHead) +
                "c <a NAME = \"b1\" href = \"#a1\">[1]</a>\r\n<P>\r\n\r\n"
                "<br><HR width = \"40%\" align = \"left\"><P><a NAME = \"a1\" href = \"#b1\">[1]</a>&nbsp;&nbsp;cal"
                "\r\n<P>\r\n\r\n"
                "<br><HR width = \"40%\" align = \"left\">"
                "<P><a NAME = \"a1\" href = \"#b1\">[1]</a>&nbsp;&nbsp;one"
                "<P><a NAME = \"a2\" href = \"#b2\">[2]</a>&nbsp;&nbsp;two");
}

// Three macros meet here: the first of the page is replaced, while the one inside the day's
// article and the second of the page stay as text. The day's article has kind 1, yet the calendar
// shows no navigation block, as only Build adds one.
TEST_F(FormatterTest, OnlyTheFirstCalendarMacroIsExpandedAndNeverInsideTheCalendar) {
  AddArticle({.title = "1 ЯНВАРЯ"_cp, .text = "день %%CALEND%%"_cp, .prefix_type = "1"});
  const std::string html = Formatter().RenderText("%%CALEND%% %%CALEND%%", false);
  EXPECT_EQ(html, std::string(kCalendarHead) + std::string("день %%CALEND%%\r\n<P>\r\n\r\n %%CALEND%%\r\n\r\n"_cp));
}

// The result is still markup, with "==" and "*" in place; a sentence stands in for the missing
// article.
TEST_F(FormatterTest, CalendarWithoutTheDayArticleSaysSo) {
  EXPECT_EQ(Formatter().TodayCalendarText(), "==1 ЯНВАРЯ==<P>*14 января по новому стилю*<P>Страницы 1 ЯНВАРЯ пока нет."_cp);
}

// Block and text form one line, so the stars of both are read together. "*a*" is a pair and
// everything turns bold; the lone star of the second article leaves the block's own stars as plain
// text.
TEST_F(FormatterTest, DateArticleSharesItsFirstLineWithTheBlock) {
  AddArticle({.title = "1 ЯНВАРЯ"_cp, .text = "*a* текст"_cp, .prefix_type = "1"});
  AddArticle({.title = "2 ЯНВАРЯ"_cp, .text = "* www.a.ru"_cp, .prefix_type = "1"});
  const std::string first = Formatter().BuildPage("1 ЯНВАРЯ"_cp);
  EXPECT_TRUE(Contains(first, "<center><b>14 января по новому стилю</b></center>"_cp));
  EXPECT_TRUE(Contains(first, "<td align=right><b>1</b></td>"));
  EXPECT_TRUE(Contains(first, "</small></td></tr></table><b>a</b> текст\r\n"_cp));
  const std::string second = Formatter().BuildPage("2 ЯНВАРЯ"_cp);
  EXPECT_TRUE(Contains(second, "<center>*15 января по новому стилю*</center>"_cp));
  EXPECT_TRUE(Contains(second, "</table>* <a href=\"http://www.a.ru\">"));
}

struct FailingArticle {
  std::string_view title;
  std::string_view text;
  std::string_view prefix_type;
};

class RenderingFailure : public FormatterTest, public ::testing::WithParamInterface<FailingArticle> {};

// The rendering state and the transaction are locals of the calls that throw, so a failed page
// must not hinder the next one.
TEST_P(RenderingFailure, StopsThePageAndTheNextPageBuilds) {
  AddArticle({.title = "А"_cp, .text = "x"});
  AddArticle({.title = GetParam().title, .text = GetParam().text, .prefix_type = GetParam().prefix_type});
  EXPECT_THROW(Formatter().BuildPage(GetParam().title), Error);
  EXPECT_TRUE(Contains(Formatter().BuildPage("А"_cp), "x"));
}

// In order: a word among the chapter numbers, a day that February lacks, the year 0, and a picture
// number above the 32-bit limit of 2147483647. The middle two have the harmless text "x", so their
// failure comes from the navigation block.
INSTANTIATE_TEST_SUITE_P(FormatterTest, RenderingFailure, ::testing::Values(
    FailingArticle{"КНИГА"_cp, "x\r\nГлавы(Книга,много,1)"_cp, "0"},
    FailingArticle{"30 ФЕВРАЛЯ"_cp, "x", "1"},
    FailingArticle{"0"_cp, "x", "3"},
    FailingArticle{"ФОТО"_cp, "@99999999999@", "0"}));

// The link lookups and the calendar's own lookup run while Build still holds its read transaction.
// Lower-case links must find the upper-case titles.
TEST_F(FormatterTest, LinksOfAPageLookUpOtherArticles) {
  AddArticle({.title = "А"_cp, .text = "((б)) ((в)) ((нет)) %%CALEND%%"_cp});
  AddArticle({.title = "Б"_cp, .text = "x"});
  AddArticle({.title = "В"_cp, .text = "x"});
  const std::string page = Formatter().BuildPage("А"_cp);
  EXPECT_TRUE(Contains(page, "<a href=\"В.html\" title=\"в\" class='existlink'>в</a>"_cp));
  EXPECT_TRUE(Contains(page, "<i>нет</i>"_cp));
}

}  // namespace
}  // namespace kalvoro
