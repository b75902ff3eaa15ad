// kalvoro_rank's first hits are those of FTS5's bm25(10.0, 1.0), in its order.
#include "search/text_rank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/cp1251_literal.h"
#include "search/search_fixture.h"
#include "store/database.h"
#include "store/statement.h"

namespace kalvoro::search {
namespace {

using namespace literals;

std::vector<int64_t> Ids(Database& database, const std::string& sql, const std::string& match,
                         const std::vector<int>& numbers) {
  Statement query(database, sql);
  query.BindText(1, match);
  for (size_t i = 0; i < numbers.size(); ++i) query.BindInteger(static_cast<int>(i) + 2, numbers[i]);
  std::vector<int64_t> ids;
  while (query.Step()) ids.push_back(query.ColumnInteger(0));
  return ids;
}

TEST(TextRankTest, TheFirstHitsAreBm25s) {
  SearchFixture fixture;
  // Articles of every length and count of the words, some titled with one;
  // no two of them score alike.
  for (int i = 1; i <= 60; ++i) {
    std::string text;
    for (int n = 0; n <= i % 5; ++n) text += Cp("колокол "_cp);
    for (int n = 0; n < i % 3; ++n) text += Cp("звон "_cp);
    for (int n = 0; n < i; ++n) text += Cp("слово "_cp);
    fixture.Put(i, (i % 7 == 0 ? Cp("КОЛОКОЛ "_cp) : Cp("СТАТЬЯ "_cp)) + std::to_string(i), text);
  }
  struct Case {
    std::string match;
    int phrases;
    int best;
  };
  const Case cases[] = {
      {"колокол", 1, 1}, {"колокол", 1, 5}, {"колокол", 1, 60}, {"колокола звон", 2, 5},
      {"колокол OR звон", 2, 12}, {"колокол NOT звон", 2, 4}, {"\"колокол звон\"", 1, 3},
  };
  Database& database = fixture.Data().GetDatabase();
  for (const Case& c : cases) {
    EXPECT_EQ(Ids(database,
                  "SELECT rowid FROM search_index WHERE search_index MATCH ? "
                  "ORDER BY kalvoro_rank(search_index, ?, ?) LIMIT ?",
                  c.match, {c.phrases, c.best, c.best}),
              Ids(database,
                  "SELECT rowid FROM search_index WHERE search_index MATCH ? "
                  "ORDER BY bm25(search_index, 10.0, 1.0) LIMIT ?",
                  c.match, {c.best}))
        << c.match << " " << c.best;
  }
}

}  // namespace
}  // namespace kalvoro::search
