// Snippets show the words as the reader sees them on the page, none of the
// markup signs of the stored text.
#include <gtest/gtest.h>

#include <algorithm>

#include "text/cp1251.h"
#include "search/search_fixture.h"

namespace kalvoro::search {
namespace {

// The snippet (UTF-8) with its marked words in brackets.
std::string Marked(const SearchHit& hit) {
  std::string marked;
  size_t copied = 0;
  // The marks have to come in ascending order without overlap, since each piece of plain text is
  // copied from the end of the previous mark.
  for (auto [begin, end] : hit.marks) {
    marked += hit.snippet.substr(copied, begin - copied) + "[" + hit.snippet.substr(begin, end - begin) + "]";
    copied = end;
  }
  // The ranges count cp1251 bytes, one to a letter, so the brackets go in before the conversion.
  // In UTF-8 "Колокол" takes 14 bytes instead of 7 and the ranges would cut it short.
  return Cp1251ToUtf8(marked + hit.snippet.substr(copied));
}

TEST(SnippetTest, ShowsWhatTheReaderSees) {
  struct Case {
    std::string_view markup;  // UTF-8
    std::string_view query;
    std::string_view snippet;
  };
  // In the first long case "колокол" is word 13, counting from 0. Centring gives a start of 13 -
  // (12 - 1) / 2 = 8, so the window runs from "девять" to "девятнадцать", word 19. In the next
  // case the text ends with word 13, so the window moves back to 14 - 12 = 2 and opens at "три".
  const std::vector<Case> cases = {
      {"Колокол *звонит* громко.", "звонит", "Колокол [звонит] громко."},
      {"_Колокол_ звонит.", "колокол", "[Колокол] звонит."},
      {"^Колокола во врезке^", "колокола", "[Колокола] во врезке"},
      {"~Подпись колокола~", "колокола", "Подпись [колокола]"},
      {"Колоко'л у'дарный.", "колокол", "[Колокол] ударный."},
      {"Ко&#769;локол и&nbsp;звон, сло&shy;во.", "колокол", "[Колокол] и звон, слово."},
      {"Рисунок @1@ колокола.", "колокола", "Рисунок [колокола]."},
      {"== Колокола ==\n* литьё\n# звон", "колокола", "[Колокола] литьё звон"},
      {"См. ((ЗВОН=колокол)) и ((ЛИТЬЁ)).", "колокол", "См. [колокол] и ЛИТЬЁ."},
      {"Текст[[Сноска о колоколе.]] дальше.", "колоколе", "Текст [1] дальше. Сноска о [колоколе]."},
      {"#1#Колокол звонит|Bell rings", "колокол", "1 [Колокол] звонит 1 Bell rings"},
      // A dozen words around the match, "…" where the text goes on.
      {"Раз два три четыре пять шесть семь восемь девять десять одиннадцать двенадцать тринадцать колокол "
       "четырнадцать пятнадцать шестнадцать семнадцать восемнадцать девятнадцать двадцать конец.",
       "колокол", "…девять десять одиннадцать двенадцать тринадцать [колокол] четырнадцать пятнадцать шестнадцать "
       "семнадцать восемнадцать девятнадцать…"},
      {"Раз два три четыре пять шесть семь восемь девять десять одиннадцать двенадцать тринадцать, колокол!",
       "колокол", "…три четыре пять шесть семь восемь девять десять одиннадцать двенадцать тринадцать, [колокол]!"},
      // The window that holds every word of the query, a phrase marked whole.
      {"Колокол раз два три четыре пять шесть семь восемь девять десять одиннадцать двенадцать тринадцать "
       "колокол звон.",
       "колокол звон", "…четыре пять шесть семь восемь девять десять одиннадцать двенадцать тринадцать [колокол] [звон]."},
      {"На звоннице висят колокола.", "\"висят колокола\"", "На звоннице [висят колокола]."},
  };
  SearchFixture fixture;
  // All the articles are stored before the first query, so many queries find several of them. Ids
  // start at 1 while the titles carry the case's index from 0.
  for (size_t i = 0; i < cases.size(); ++i) {
    fixture.Put(static_cast<int64_t>(i) + 1, Utf8ToCp1251Lossy("СТАТЬЯ " + std::to_string(i)), Utf8ToCp1251Lossy(cases[i].markup));
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // The limit is above the number of cases, so the article looked for cannot be cut off by
    // better ranked ones.
    const SearchResult result = fixture.Search().Find(c.query, 50);
    // The hit is found by its title because its rank depends on the other cases' articles.
    const auto hit = std::find_if(result.hits.begin(), result.hits.end(), [&](const SearchHit& found) {
      return Cp1251ToUtf8(found.title) == "СТАТЬЯ " + std::to_string(i);
    });
    // An assertion that ends the test, as the next line dereferences the iterator.
    ASSERT_NE(hit, result.hits.end()) << c.markup;
    EXPECT_EQ(Marked(*hit), c.snippet) << c.markup;
  }
}

TEST(SnippetTest, AnArticleTitledWithTheQueryWithoutItsWordsShowsItsOpening) {
  SearchFixture fixture;
  fixture.Put(1, Utf8ToCp1251Lossy("ХРАМ"),
              Utf8ToCp1251Lossy("Храм — здание для богослужения, раз два три четыре пять шесть семь восемь девять."));
  // The second article leads to the first, whose own text lacks the word "церковь".
  fixture.Put(2, Utf8ToCp1251Lossy("ЦЕРКОВЬ"), Utf8ToCp1251Lossy("((ХРАМ))"), true);
  const SearchResult result = fixture.Search().Find("церковь", 50);
  ASSERT_EQ(result.hits.size(), 1u);
  // The ranking does not count this article; Find adds it to the total when it puts it in front.
  EXPECT_EQ(result.total, 1);
  // With no matched words the window starts at word 0 and takes twelve, "Храм" to "восемь"; the
  // thirteenth, "девять", is what brings the "…".
  EXPECT_EQ(Marked(result.hits[0]), "Храм — здание для богослужения, раз два три четыре пять шесть семь восемь…");
}

}  // namespace
}  // namespace kalvoro::search
