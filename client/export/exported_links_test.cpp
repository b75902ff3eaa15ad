/*
 * Checks which links of a page are rewritten and to what address, with whole pages compared so
 * that a change elsewhere shows too.
 */
#include "export/exported_links.h"

#include <gtest/gtest.h>

#include "text/cp1251_literal.h"

namespace kalvoro {
namespace {

using namespace literals;

std::string ArticleLink(std::string_view address) {
  return "<a href=\"" + std::string(address) + "\" title=\"t\" class='existlink'>t</a>";
}

TEST(PointLinksAtFileNames, ArticleLinksNameTheFileABrowserFinds) {
  struct Case {
    std::string written;
    std::string exported;
  };
  // Two encodings follow each other. The file name of AC/DC is AC%2FDC, and the address then
  // writes its percent sign as %25, giving AC%252FDC. A "?" or "#" stays in the file name and is
  // encoded only in the address. In the last two cases the keys are "." and "..".
  const Case cases[] = {
      {std::string("ПРИМЕР.html"_cp), std::string("ПРИМЕР.html"_cp)},
      {std::string("ПРИМЕР.html#s12"_cp), std::string("ПРИМЕР.html#s12"_cp)},
      {"C++.html", "C++.html"},
      {"AC/DC.html#s2", "AC%252FDC.html#s2"},
      {"AC%2FDC.html", "AC%25252FDC.html"},
      {std::string("ЧТО НОВОГО В 2.6?.html"_cp), std::string("ЧТО НОВОГО В 2.6%3F.html"_cp)},
      {std::string("ДОЛЯ (В %).html"_cp), std::string("ДОЛЯ (В %2525).html"_cp)},
      {"INPUT# STATEMENT.html", "INPUT%23 STATEMENT.html"},
      {"..html", "..html"},
      {"...html", "...html"},
  };
  for (const Case& c : cases) {
    const std::string page = "<p>" + ArticleLink(c.written) + " x</p>\r\n";
    EXPECT_EQ(PointLinksAtFileNames(page), "<p>" + ArticleLink(c.exported) + " x</p>\r\n") << c.written;
  }
}

TEST(PointLinksAtFileNames, OtherLinksAndTextStayAsTheyAre) {
  // Links stay when the address is not followed at once by a title attribute, or, like "A B",
  // holds no ".html". The unclosed address at the end stops the search, and the rest is copied.
  const std::string page(
      "<a href=\"http://site/a b.html\">a b.html</a> <a NAME = \"b1\" href = \"#a1\">[1]</a>"
      "<a href=\"../Images/abc/a000001.jpg\" target=_BLANK><img src=\"../Images/abc/000001.jpg\" title=\"P\"></a>"
      "<a href=\"О KALVORO\">О</a> <a href=\"A B\" title=\"no page\">x</a> <a href=\"unclosed"_cp);
  EXPECT_EQ(PointLinksAtFileNames(page), page);
  EXPECT_EQ(PointLinksAtFileNames(""), "");
}

}  // namespace
}  // namespace kalvoro
