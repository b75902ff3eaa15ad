/*
 * Checks the exact HTML and word list that marking found words gives. The tests take stems from
 * the same WordStems object that then reads the page, so query and page words are stemmed alike.
 */
#include "search/page_marks.h"

#include <gtest/gtest.h>

#include "text/cp1251_literal.h"
#include "search/word_stems.h"

namespace kalvoro::search {
namespace {

using namespace literals;

// The rule that sets the word scrolled to apart, first in the body.
constexpr std::string_view kCurrentRule =
    "<style>span[id^=\"found\"]:target{background:#ff9632 !important;outline:2px solid #000;"
    "text-decoration:underline}</style>";

std::string Marked(std::string_view word, int n) {
  return "<span id=\"found" + std::to_string(n) + "\" style=\"background:#ffe45c;color:#000\">" + std::string(word) +
         "</span>";
}

// The title, the link target and the script repeat the searched word and must come out unchanged,
// while the numbering runs on across tags: 1 inside the link, 2 and 3 after it.
TEST(PageMarksTest, MarksEveryFormInTheBodyText) {
  WordStems stems;
  // The flag makes the second stem a prefix, which is how "звонили" is found from "звон"; the
  // first must match a whole stem.
  const std::vector<MarkedStem> marked = {{stems.StemOf("колокол"), false}, {stems.StemOf("звон"), true}};
  const std::string_view page =
      "<html><head><title>Колокол</title></head><body><a href=\"КОЛОКОЛ.html\">"
      "Колокола</a> звонили колоколами; холодно<script>колокол</script></body>"_cp;
  const MarkedPage result = MarkFoundWords(page, marked, stems);
  EXPECT_EQ(result.html, std::string("<html><head><title>Колокол</title></head><body>"_cp) + std::string(kCurrentRule) +
                             std::string("<a href=\"КОЛОКОЛ.html\">"_cp) +
                             Marked("Колокола"_cp, 1) + "</a> " + Marked("звонили"_cp, 2) + " " + Marked("колоколами"_cp, 3) +
                             std::string("; холодно<script>колокол</script></body>"_cp));
  EXPECT_EQ(result.words, (std::vector<std::string>{std::string("Колокола"_cp), std::string("звонили"_cp),
                                                    std::string("колоколами"_cp)}));
}

TEST(PageMarksTest, AStressMarkStaysInsideTheMarkedWord) {
  WordStems stems;
  // The entity is decoded for matching only, so the span keeps it as written; "&amp;" parts the
  // two words and stays outside both spans.
  const MarkedPage result =
      MarkFoundWords("<body>мо&#769;ре &amp; море</body>"_cp, {{stems.StemOf("море"), false}}, stems);
  EXPECT_EQ(result.html, "<body>" + std::string(kCurrentRule) + Marked("мо&#769;ре"_cp, 1) + " &amp; " + Marked("море"_cp, 2) + "</body>");
}

TEST(PageMarksTest, MarksTheFormsOfBothStemsOfANoun) {
  // "Туман" stems to "тума", "тумане" and "туманом" to "туман".
  WordStems stems;
  // Either query form must bring in both stems. "тумак" begins with "тума" too but must stay
  // unmarked, which shows that stems are compared whole here.
  for (std::string_view query : {"туман", "тумане"}) {
    const MarkedPage result =
        MarkFoundWords("<html><body>Туман, в тумане, за туманом; тумак</body></html>"_cp,
                       ReadSearchQuery(query, stems).marked, stems);
    EXPECT_EQ(result.words, (std::vector<std::string>{std::string("Туман"_cp), std::string("тумане"_cp),
                                                      std::string("туманом"_cp)}))
        << query;
  }
}

}  // namespace
}  // namespace kalvoro::search
