/*
 * Pins down the archive's naming and linking rules by comparing exact strings. Tables of cases
 * cover article paths and relative references, and one small page goes through the whole
 * conversion with a stand-alone resolver. Titles and the page go in as cp1251 through _cp, while
 * expected results are plain UTF-8 literals.
 */
#include "export/archive_page.h"

#include <gtest/gtest.h>

#include <set>

#include "export/page_policy.h"
#include "text/cp1251_literal.h"

namespace kalvoro {
namespace {

using namespace literals;

// "/" becomes "%2F" and "%" becomes "%25", so the title "%2E%2E" gives "%252E%252E.html" and stays
// apart from "..", which gives "...html".
TEST(ArchivePathTest, EveryTitleHasAPathOfItsOwnThatNoReaderFolds) {
  const struct {
    std::string_view title;
    std::string_view path;
  } cases[] = {
      {"ПРИМЕР"_cp, "ПРИМЕР.html"},
      {"AC/DC", "AC%2FDC.html"},
      {"ЧТО НОВОГО В 2.6?"_cp, "ЧТО НОВОГО В 2.6?.html"},
      {"ДОЛЯ (В %)"_cp, "ДОЛЯ (В %25).html"},
      {".", "..html"},
      {"..", "...html"},
      {"%2E%2E", "%252E%252E.html"},
      {"%2e%2e", "%252e%252e.html"},
      {"A/../B.C", "A%2F..%2FB.C.html"},
      {"../../ESCAPE", "..%2F..%2FESCAPE.html"},
      {"/КОРЕНЬ"_cp, "%2FКОРЕНЬ.html"},
      {"ДВА//СЛЭША"_cp, "ДВА%2F%2FСЛЭША.html"},
      {"КОНЕЦ/"_cp, "КОНЕЦ%2F.html"},
  };
  std::set<std::string> paths;
  for (const auto& c : cases) {
    EXPECT_EQ(ArticlePath(c.title), c.path) << c.title;
    // The line above ties each result to its table path, so distinct table paths prove distinct
    // results.
    EXPECT_TRUE(paths.insert(std::string(c.path)).second) << c.path;
  }
}

// Each "/" in the page's own path costs one "../": "A/B/C" has two, hence "../../style.css".
// Slashes of the target stay, while other special characters are encoded.
TEST(ArchivePathTest, ReferencesClimbOutOfTheFoldersOfTheirPageAndAreEncoded) {
  const struct {
    std::string_view from, to, reference;
  } cases[] = {
      {"ПРИМЕР", "AC/DC", "AC/DC"},
      {"AC/DC", "ПРИМЕР", "../%D0%9F%D0%A0%D0%98%D0%9C%D0%95%D0%A0"},
      {"A/B/C", "style.css", "../../style.css"},
      {"X", "ДОЛЯ (В %)", "%D0%94%D0%9E%D0%9B%D0%AF%20%28%D0%92%20%25%29"},
      {"X", "INPUT# STATEMENT?", "INPUT%23%20STATEMENT%3F"},
      {"X", "C:", "C%3A"},  // not read as a scheme
      {"X", "ЁЖ", "%D0%81%D0%96"},
      {"X", "Images/abc/a000001.jpg", "Images/abc/a000001.jpg"},
  };
  for (const auto& c : cases) EXPECT_EQ(RelativeReference(c.from, c.to), c.reference) << c.from << " " << c.to;
}

TEST(ArchivePageTest, UtfEightWithItsTitleAndCharsetAndRewrittenReferences) {
  // Besides ordinary links, the page holds a place in itself, another host, an unknown page, text
  // outside a tag that looks like a reference, and a quoted ">" that must not end its tag.
  const std::string page(
      "<HTML><HEAD><TITLE>Kalvoro</TITLE><link rel=\"stylesheet\" href=\"../style.css\">"
      "<META content=\"text/html; charset=windows-1251\" http-equiv=Content-Type></HEAD><BODY>"
      "<IMG src=\"../kalvoro.png\" class=\"noborder\" >"
      "<a href=\"ЕЛЬ.html#s5\" title=\"Ель\" class='existlink'>ель</a>"
      "<a NAME = \"b1\" href = \"#a1\">[1]</a>"
      "<a HREF='http://site/pictures/2.html'>x</a>"
      "<a href=\"НЕТ.html\">нет</a> href=\"ЕЛЬ.html\" <a title='>' href=\"A#B.html#s2\">"
      "</BODY></HTML>"_cp);
  const EntryResolver resolve = [](std::string_view address) -> std::optional<std::string> {
    // Dropping the three characters "../" gives the root entry "style.css"; from "X/Y" it is
    // written "../style.css" again.
    if (address == "../style.css" || address == "../kalvoro.png") return std::string(address.substr(3));
    if (address == "ЕЛЬ.html") return "ЕЛЬ/ДЕРЕВО";
    // The longest address is tried first: "A#B.html#s2" is unknown, "A#B.html" is known, so the
    // result is "../A%23B" followed by "#s2".
    if (address == "A#B.html") return "A#B";
    return std::nullopt;
  };
  EXPECT_EQ(ArchivePage(page, "A<B & C>", "X/Y", resolve),
            "<HTML><HEAD>" + std::string(kExportedPagePolicy) + "<TITLE>A&lt;B &amp; C&gt;</TITLE><link rel=\"stylesheet\" href=\"../style.css\">"
            "<META content=\"text/html; charset=utf-8\" http-equiv=Content-Type></HEAD><BODY>"
            "<IMG src=\"../kalvoro.png\" class=\"noborder\" >"
            "<a href=\"../%D0%95%D0%9B%D0%AC/%D0%94%D0%95%D0%A0%D0%95%D0%92%D0%9E#s5\" title=\"Ель\" "
            "class='existlink'>ель</a>"
            "<a NAME = \"b1\" href = \"#a1\">[1]</a>"
            "<a HREF='http://site/pictures/2.html'>x</a>"
            "<a href=\"#\">нет</a> href=&quot;ЕЛЬ.html\" <a title='>' href=\"../A%23B#s2\">"
            "</BODY></HTML>");
}

}  // namespace
}  // namespace kalvoro
