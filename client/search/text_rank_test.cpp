// The ranking's order is FTS5's bm25(10.0, 1.0) within the titled article,
// the title hits and the others, its count is FTS5's, and the lengths it
// keeps follow the articles.
#include "search/text_rank.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "text/cp1251_literal.h"
#include "search/language.h"
#include "search/search_fixture.h"
#include "store/search_reader.h"
#include "testing/sql_probe.h"

namespace kalvoro::search {
namespace {

using namespace literals;

// FTS5's own answer: the first column of the rows as numbers, `match` bound
// to ?1.
std::vector<int64_t> Ids(kalvoro::testing::SqlProbe& probe, const std::string& sql, const std::string& match) {
  std::vector<int64_t> ids;
  for (const std::string& id : probe.Column(sql, {match})) ids.push_back(std::stoll(id));
  return ids;
}

TEST(TextRankTest, OrdersTitledThenTitleHitsThenTheOthersByBm25) {
  SearchFixture fixture;
  // Articles of every length and count of the words, some titled with one;
  // no two of them score alike.
  for (int i = 1; i <= 60; ++i) {
    std::string text;
    for (int n = 0; n <= i % 5; ++n) text += Cp("колокол "_cp);
    for (int n = 0; n < i % 3; ++n) text += Cp("звон "_cp);
    for (int n = 0; n < i; ++n) text += Cp("слово "_cp);
    fixture.Put(i, (i % 7 == 0 ? Cp("КОЛОКОЛ "_cp) : i % 11 == 0 ? Cp("ЗВОН "_cp) : Cp("СТАТЬЯ "_cp)) + std::to_string(i),
                text);
  }
  struct Case {
    std::string match;
    std::vector<int> groups;
    int best;
    std::optional<int64_t> titled;
    std::string title_match;  // what a title hit holds
  };
  const Case cases[] = {
      {"колокол", {1}, 1, {}, "колокол"},
      {"колокол", {1}, 5, 30, "колокол"},
      {"колокол", {1}, 60, {}, "колокол"},
      {"колокола звон", {1, 1}, 5, {}, "колокола звон"},
      {"колокол OR звон", {2}, 12, 2, "колокол OR звон"},
      {"колокол NOT звон", {1}, 4, {}, "колокол"},
      {"\"колокол звон\"", {1}, 3, {}, "\"колокол звон\""},
  };
  kalvoro::testing::SqlProbe probe(fixture.DatabasePath(), &Language());
  SearchReader reader(fixture.DatabasePath(), Language());
  // With the lengths the reader keeps, and with an article's ID so far from
  // the others that it keeps none: each hit reads its length from the index.
  for (const bool scattered : {false, true}) {
    if (scattered) fixture.Put(int64_t{1} << 40, Cp("ДАЛЁКАЯ"_cp), Cp("слово"_cp));
    for (const Case& c : cases) {
      ReadTransaction transaction(reader.Articles());
      const Ranking ranking = RankHits(reader, {c.match, c.groups, c.best, c.titled});
      std::vector<int64_t> ids;
      for (const RankedHit& hit : ranking.best) ids.push_back(hit.id);
      const std::string titled = c.titled ? std::to_string(*c.titled) : "0";
      EXPECT_EQ(ids, Ids(probe,
                         "SELECT rowid FROM search_index WHERE search_index MATCH ?1 ORDER BY rowid = " + titled +
                             " DESC, rowid IN (SELECT rowid FROM search_index WHERE search_index MATCH '{title} : (" +
                             c.title_match + ")') DESC, bm25(search_index, 10.0, 1.0), rowid LIMIT " +
                             std::to_string(c.best),
                         c.match))
          << c.match << " " << c.best << (scattered ? " scattered" : "");
      EXPECT_EQ(ranking.total, Ids(probe, "SELECT count(*) FROM search_index WHERE search_index MATCH ?1", c.match)
                                   .front())
          << c.match;
      EXPECT_EQ(ranking.titled_found, c.titled.has_value()) << c.match;
    }
  }
}

TEST(TextRankTest, FollowsChangedArticles) {
  SearchFixture fixture;
  const std::string many_words = Cp("колокол слово слово слово слово слово слово слово слово слово"_cp);
  fixture.Put(1, Cp("ПЕРВАЯ"_cp), Cp("колокол"_cp));
  fixture.Put(2, Cp("ВТОРАЯ"_cp), many_words);
  EXPECT_EQ(fixture.Titles("колокол"), (std::vector<std::string>{Cp("ПЕРВАЯ"_cp), Cp("ВТОРАЯ"_cp)}));
  // The shorter article ranks first: the lengths read before are stale.
  fixture.Put(1, Cp("ПЕРВАЯ"_cp), many_words + Cp(" слово"_cp));
  EXPECT_EQ(fixture.Titles("колокол"), (std::vector<std::string>{Cp("ВТОРАЯ"_cp), Cp("ПЕРВАЯ"_cp)}));
}

}  // namespace
}  // namespace kalvoro::search
