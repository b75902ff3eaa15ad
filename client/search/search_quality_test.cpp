// The search's quality table on a small corpus: any form of a word finds the
// articles holding any of its forms, the article titled with the query comes
// first, a link's target is not text but its shown text is.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "search/search_fixture.h"

namespace kalvoro::search {
namespace {

using namespace literals;

class SearchQualityTest : public ::testing::Test {
 protected:
  SearchQualityTest() {
    fixture_.Put(1, Cp("КОЛОКОЛ"_cp), Cp("Колокол — ударный инструмент."_cp));
    fixture_.Put(2, Cp("ЗВОННИЦА"_cp), Cp("На звоннице висят колокола, в них звонят по праздникам."_cp));
    fixture_.Put(3, Cp("ЛИТЕЙЩИК"_cp), Cp("Мастер, славный колоколами, сам звонил в них.\n== Работы ==\n* звонить"_cp));
    fixture_.Put(4, Cp("ЁЛКА"_cp), Cp("Ёлка — хвойное дерево."_cp));
    fixture_.Put(5, Cp("ЛЕС"_cp), Cp("В лесу растут елки и сосны."_cp));
    fixture_.Put(6, Cp("ХРАМ"_cp), Cp("Храм — здание для богослужения."_cp));
    fixture_.Put(7, Cp("ГОРОД"_cp), Cp("В городе много храмов. См. ((АМБАР=закрома)).[[Сноска о звоннице.]]"_cp));
    fixture_.Put(8, Cp("ЦЕРКОВЬ"_cp), Cp("((ХРАМ))"_cp), true);
    fixture_.Put(9, Cp("BELL"_cp), Cp("A bell rings."_cp));
    fixture_.Put(10, Cp("LONDON"_cp), Cp("The bells of London."_cp));
    fixture_.Put(11, Cp("ХРАМОВЫЙ ПРАЗДНИК"_cp), Cp("Праздник в честь святого."_cp));
    // Nouns the stemmer gives two stems: "туман", "тумана" -> "тума", the
    // other forms -> "туман".
    fixture_.Put(12, Cp("ТУМАН"_cp), Cp("Туман — капли воды в воздухе."_cp));
    fixture_.Put(13, Cp("МАЯК"_cp), Cp("Маяк светит кораблям в тумане."_cp));
    fixture_.Put(14, Cp("ГАВАНЬ"_cp), Cp("Гавань скрыта туманом."_cp));
    fixture_.Put(15, Cp("ПИСАТЕЛЬ"_cp), Cp("Писатель Иван Петров издал роман."_cp));
    fixture_.Put(16, Cp("ЧИТАТЕЛЬ"_cp), Cp("Читатель ждёт нового романа об Иване."_cp));
    fixture_.Put(17, Cp("ФЛОТ"_cp), Cp("Флот ушёл за океан."_cp));
    fixture_.Put(18, Cp("ПЛАВАНИЕ"_cp), Cp("Путь за океаном был долгим."_cp));
  }

  SearchFixture fixture_;
};

TEST_F(SearchQualityTest, FindsEveryFormAndPutsTheTitledArticleFirst) {
  struct Case {
    std::string_view query;
    std::set<std::string> found;  // cp1251 titles
    std::string first;            // empty: any order
  };
  const std::set<std::string> bells = {Cp("КОЛОКОЛ"_cp), Cp("ЗВОННИЦА"_cp), Cp("ЛИТЕЙЩИК"_cp)};
  const std::set<std::string> ringing = {Cp("ЗВОННИЦА"_cp), Cp("ЛИТЕЙЩИК"_cp)};
  const std::set<std::string> fir = {Cp("ЁЛКА"_cp), Cp("ЛЕС"_cp)};
  const std::set<std::string> temple = {Cp("ХРАМ"_cp), Cp("ГОРОД"_cp)};
  const std::set<std::string> fog = {Cp("ТУМАН"_cp), Cp("МАЯК"_cp), Cp("ГАВАНЬ"_cp)};
  const std::set<std::string> novel = {Cp("ПИСАТЕЛЬ"_cp), Cp("ЧИТАТЕЛЬ"_cp)};
  const std::set<std::string> ocean = {Cp("ФЛОТ"_cp), Cp("ПЛАВАНИЕ"_cp)};
  const std::vector<Case> cases = {
      {"колокол", bells, Cp("КОЛОКОЛ"_cp)},
      {"колокола", bells, Cp("КОЛОКОЛ"_cp)},
      {"КОЛОКОЛАМИ", bells, Cp("КОЛОКОЛ"_cp)},
      {"звонить", ringing, ""},
      {"звонил", ringing, ""},
      {"звонят", ringing, ""},
      {"ёлка", fir, Cp("ЁЛКА"_cp)},
      {"елки", fir, Cp("ЁЛКА"_cp)},
      {"храм", temple, Cp("ХРАМ"_cp)},
      {"храмов", temple, Cp("ХРАМ"_cp)},
      {"туман", fog, Cp("ТУМАН"_cp)},
      {"тумане", fog, Cp("ТУМАН"_cp)},
      {"ТУМАНОМ", fog, Cp("ТУМАН"_cp)},
      {"роман", novel, ""},
      {"романа", novel, ""},
      {"Иван", novel, ""},
      {"Ивана", novel, ""},
      {"океан", ocean, ""},
      {"океаном", ocean, ""},
      {"bell", {Cp("BELL"_cp), Cp("LONDON"_cp)}, Cp("BELL"_cp)},
      {"bells", {Cp("BELL"_cp), Cp("LONDON"_cp)}, Cp("BELL"_cp)},
      // A link's target is no text of the page, its shown text is.
      {"амбар", {}, ""},
      {"закрома", {Cp("ГОРОД"_cp)}, ""},
      // A footnote's text is.
      {"звонница", {Cp("ЗВОННИЦА"_cp), Cp("ГОРОД"_cp)}, Cp("ЗВОННИЦА"_cp)},
      // A redirect leads to its target and is no hit of its own.
      {"церковь", {Cp("ХРАМ"_cp)}, Cp("ХРАМ"_cp)},
      // Phrases, prefixes, exclusions, alternatives.
      {"\"висят колокола\"", {Cp("ЗВОННИЦА"_cp)}, ""},
      {"\"колокола висят\"", {}, ""},
      {"колоко*", bells, ""},
      // A phrase in one form finds it in another; a prefix takes every form.
      {"\"в туман\"", {Cp("МАЯК"_cp)}, ""},
      {"\"в тумане\"", {Cp("МАЯК"_cp)}, ""},
      {"\"за океаном\"", {Cp("ФЛОТ"_cp), Cp("ПЛАВАНИЕ"_cp)}, ""},
      {"туман*", fog, ""},
      {"колокол -звонят", {Cp("КОЛОКОЛ"_cp)}, ""},
      {"ёлка OR bell", {Cp("ЁЛКА"_cp), Cp("ЛЕС"_cp), Cp("BELL"_cp), Cp("LONDON"_cp)}, ""},
      {"праздник", {Cp("ХРАМОВЫЙ ПРАЗДНИК"_cp), Cp("ЗВОННИЦА"_cp)}, Cp("ХРАМОВЫЙ ПРАЗДНИК"_cp)},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> titles = fixture_.Titles(c.query);
    EXPECT_EQ(std::set<std::string>(titles.begin(), titles.end()), c.found) << c.query;
    EXPECT_EQ(titles.size(), c.found.size()) << c.query;
    if (!c.first.empty() && !titles.empty()) {
      EXPECT_EQ(titles.front(), c.first) << c.query;
    }
  }
}

TEST_F(SearchQualityTest, TitleMatchesComeBeforeTextMatches) {
  // "храм" is in the title of ХРАМОВЫЙ ПРАЗДНИК only as another word: the
  // title matches of the query's own word come first.
  const std::vector<std::string> titles = fixture_.Titles("праздник");
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[0], Cp("ХРАМОВЫЙ ПРАЗДНИК"_cp));
}

TEST_F(SearchQualityTest, HitsCarryRankCountAndAMarkedSnippet) {
  const SearchResult result = fixture_.Search().Find("колоколами", 2);
  EXPECT_EQ(result.total, 3);
  ASSERT_EQ(result.hits.size(), 2u);
  EXPECT_EQ(result.hits[0].rank, 1);
  EXPECT_EQ(result.hits[1].rank, 2);
  for (const SearchHit& hit : result.hits) {
    ASSERT_FALSE(hit.marks.empty()) << hit.title;
    EXPECT_EQ(hit.snippet.find('\n'), std::string::npos);
    for (auto [begin, end] : hit.marks)
      EXPECT_EQ(UpperCase(hit.snippet.substr(begin, 7)), Cp("КОЛОКОЛ"_cp)) << hit.snippet;
  }
}

TEST_F(SearchQualityTest, TheSnippetMarksTheFormFound) {
  for (std::string_view query : {"туман", "тумана", "туманом"}) {
    const SearchResult result = fixture_.Search().Find(query, 10);
    ASSERT_EQ(result.hits.size(), 3u) << query;
    for (const SearchHit& hit : result.hits) {
      ASSERT_EQ(hit.marks.size(), 1u) << query << " " << hit.title;
      const auto [begin, end] = hit.marks[0];
      const std::string word = UpperCase(hit.snippet.substr(begin, end - begin));
      EXPECT_TRUE(word == Cp("ТУМАН"_cp) || word == Cp("ТУМАНЕ"_cp) || word == Cp("ТУМАНОМ"_cp)) << query << " " << hit.snippet;
    }
  }
}

TEST_F(SearchQualityTest, MalformedQueriesGetAMessageNeverAFailure) {
  for (std::string_view query : {"\"", "-", "***", "((", "OR OR", "-колокол", "NOT", "колокол\"", "{title}:",
                                 "\"\"*", "^", "NEAR(a b, 2)", "a:b", "\xFF\xFE"}) {
    SearchResult result;
    EXPECT_NO_THROW(result = fixture_.Search().Find(query, 10)) << query;
    if (result.error.empty()) {
      EXPECT_LE(result.total, 11) << query;
    }
  }
  EXPECT_EQ(fixture_.Search().Find("-колокол", 10).error,
            Cp("Запрос только исключает слова: добавьте слово, которое нужно найти."_cp));
}

}  // namespace
}  // namespace kalvoro::search
