/*
 * Checks that the random pick returns only ordinary articles, about equally often, on both of its
 * paths: drawing an ID and falling back to a position. Tally makes many picks from a seeded
 * engine, and ExpectEvenly holds the result against the even share. The remaining tests cover
 * stores with nothing to pick and the store calls on which the fallback rests.
 */
#include "store/random_article.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "text/cp1251_literal.h"
#include "store/store_test_util.h"
#include "store/database_file.h"

namespace kalvoro {
namespace {

using namespace literals;
using namespace testing;

// Changes and returns its own copy, so a record can be altered in the middle of an initializer
// list.
Record WithField(Record record, int field, std::string value) {
  record[field] = std::move(value);
  return record;
}

// Both positions must match the field order of a Record; otherwise WithField would alter some
// other field and the redirects and special pages would turn into ordinary articles.
constexpr int kRedirectField = 2;
constexpr int kPrefixTypeField = 6;

// Ordinary articles among redirects, special pages and a record without a
// page kind, with gaps between the IDs.
std::vector<Record> MixedArticles() {
  // Only IDs 3, 20, 21 and 40 are ordinary; record 8 is not, since a missing page kind does not
  // equal 0. The IDs span 38 values, so a draw hits with a chance of 4 in 38 and 256 misses in a
  // row are practically impossible.
  return {
      ArticleRecord(3, "ЕЛЬ"_cp),
      WithField(ArticleRecord(4, "ЁЛКА"_cp), kRedirectField, "1"),
      WithField(ArticleRecord(5, "1 ЯНВАРЯ"_cp), kPrefixTypeField, "1"),
      WithField(ArticleRecord(6, "XX"), kPrefixTypeField, "2"),
      WithField(ArticleRecord(7, "1900"), kPrefixTypeField, "3"),
      WithField(ArticleRecord(8, "БЕЗ ВИДА"_cp), kPrefixTypeField, ""),
      ArticleRecord(20, "ЛИПА"_cp),
      ArticleRecord(21, "ПЧЕЛА"_cp),
      ArticleRecord(40, "САД"_cp),
  };
}

// How often each title came up in `draws` picks.
std::map<std::string, int> Tally(Store& store, int draws, uint64_t seed) {
  std::mt19937_64 engine(seed);
  // The distribution includes both ends, so bound - 1 gives the range [0, bound). The engine is
  // captured by reference so that its state moves on from pick to pick.
  const UniformDraw draw = [&](uint64_t bound) { return std::uniform_int_distribution<uint64_t>(0, bound - 1)(engine); };
  std::map<std::string, int> seen;
  for (int i = 0; i < draws; ++i) {
    const std::optional<Article> article = RandomArticle(store, draw);
    if (!article) {
      // Records the failure and stops, so an empty result is reported once and not for each
      // remaining draw.
      ADD_FAILURE() << "no article drawn";
      break;
    }
    ++seen[article->title];
  }
  return seen;
}

// Each of the titles within a fifth of its even share (several standard
// deviations at these counts).
void ExpectEvenly(const std::map<std::string, int>& seen, const std::vector<std::string>& titles, int draws) {
  std::map<std::string, int> expected_titles;
  // The counts are set to 0 on both sides so that only the titles are compared. The loop below
  // runs over the titles seen and would not notice one that never came up.
  for (const auto& title : titles) expected_titles[title] = 0;
  std::map<std::string, int> seen_titles;
  for (const auto& [title, count] : seen) seen_titles[title] = 0;
  EXPECT_EQ(seen_titles, expected_titles);
  // For 4000 draws over four titles the share is 1000, and each count must lie between 800 and
  // 1200, both excluded.
  const double share = static_cast<double>(draws) / static_cast<double>(titles.size());
  for (const auto& [title, count] : seen) {
    EXPECT_GT(count, share * 0.8) << title;
    EXPECT_LT(count, share * 1.2) << title;
  }
}

TEST(RandomArticleTest, OnlyOrdinaryArticlesEachAsOftenAsAnother) {
  RecordingReporter reporter;
  Store store(DatabaseFileOf(MakeProgramFolder(MixedArticles())), reporter);
  const int draws = 4000;
  ExpectEvenly(Tally(store, draws, 17), {Cp("ЕЛЬ"_cp), Cp("ЛИПА"_cp), Cp("ПЧЕЛА"_cp), Cp("САД"_cp)}, draws);
}

// Two ordinary articles a billion IDs apart: the draws by ID almost never
// hit one, and the count by position takes over, as evenly.
TEST(RandomArticleTest, SparseIdsFallBackToAPositionAmongTheArticles) {
  RecordingReporter reporter;
  Store store(DatabaseFileOf(MakeProgramFolder({ArticleRecord(1, "ЕЛЬ"_cp),
                                                WithField(ArticleRecord(2, "ЁЛКА"_cp), kRedirectField, "1"),
                                                ArticleRecord(1000000000, "САД"_cp)})),
              reporter);
  // One draw hits with a chance of about two in a billion, so nearly every pick makes all 256
  // lookups before it falls back, about 100,000 lookups in this test.
  const int draws = 400;
  ExpectEvenly(Tally(store, draws, 5), {Cp("ЕЛЬ"_cp), Cp("САД"_cp)}, draws);
}

TEST(RandomArticleTest, NothingWithoutOrdinaryArticles) {
  // With every draw 0, the empty store is asked for ID 0 each time and the second store for ID 1,
  // its redirect. Both then count no ordinary article and return before a draw with bound 0 could
  // happen.
  const UniformDraw first = [](uint64_t) { return 0; };
  RecordingReporter reporter;
  Store empty(DatabaseFileOf(MakeProgramFolder()), reporter);
  EXPECT_EQ(RandomArticle(empty, first), std::nullopt);
  Store special(DatabaseFileOf(MakeProgramFolder({WithField(ArticleRecord(1, "ЁЛКА"_cp), kRedirectField, "1"),
                                                  WithField(ArticleRecord(2, "1 ЯНВАРЯ"_cp), kPrefixTypeField, "1")})),
                reporter);
  EXPECT_EQ(RandomArticle(special, first), std::nullopt);
}

TEST(RandomArticleTest, CountAndPositionOfOrdinaryArticles) {
  RecordingReporter reporter;
  Store store(DatabaseFileOf(MakeProgramFolder(MixedArticles())), reporter);
  EXPECT_EQ(store.FirstArticleId(), 3);
  EXPECT_EQ(store.CountOrdinaryArticles(), 4);
  EXPECT_EQ(store.OrdinaryArticleAt(0)->title, Cp("ЕЛЬ"_cp));
  EXPECT_EQ(store.OrdinaryArticleAt(3)->id, 40);
  // Positions start at 0, so 4 is one past the last of the four articles and yields nothing.
  EXPECT_EQ(store.OrdinaryArticleAt(4), std::nullopt);
}

}  // namespace
}  // namespace kalvoro
