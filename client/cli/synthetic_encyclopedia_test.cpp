/*
 * Checks that the generator repeats itself exactly and that its output is varied enough to stand
 * for real data. The first test compares records of separately built encyclopedias. The second
 * walks one encyclopedia once, gathering titles, prefix types, redirects and the joined text, and
 * then judges the totals.
 */
#include "cli/synthetic_encyclopedia.h"

#include <gtest/gtest.h>

#include <set>

#include "store/article_fields.h"
#include "text/cp1251_literal.h"

namespace kalvoro::cli {
namespace {

using namespace literals;

TEST(SyntheticEncyclopediaTest, SameCountAndSeedGiveTheSameRecords) {
  const SyntheticEncyclopedia a(2000), b(2000), other_seed(2000, 7);
  for (int i : {0, 10, 500, 1999}) EXPECT_EQ(a.Article(i), b.Article(i));
  // Only the text can tell the seeds apart for certain: the ID is 1501 under both.
  EXPECT_NE(a.Article(1500)[kArticleText], other_seed.Article(1500)[kArticleText]);
  EXPECT_EQ(a.Picture(3), b.Picture(3));
}

TEST(SyntheticEncyclopediaTest, HoldsEveryKindOfPageAndMarkup) {
  const SyntheticEncyclopedia encyclopedia(3000);
  // Stops the test on a wrong count, since the loop below takes its bound from it.
  ASSERT_EQ(encyclopedia.ArticleCount(), 3000);
  std::set<std::string> titles, prefixes;
  int redirects = 0;
  std::string all_text;
  for (int i = 0; i < encyclopedia.ArticleCount(); ++i) {
    const Record record = encyclopedia.Article(i);
    EXPECT_EQ(record[kArticleId], std::to_string(i + 1));
    EXPECT_TRUE(titles.insert(record[kArticleTitle]).second) << "title twice: " << record[kArticleTitle];
    prefixes.insert(record[kArticlePrefixType]);
    redirects += record[kArticleRedirect] == "1";
    all_text += record[kArticleText];
  }
  // Comparing whole sets fails on a missing prefix type and equally on an unexpected one.
  EXPECT_EQ(prefixes, (std::set<std::string>{"0", "1", "2", "3"}));
  EXPECT_GT(redirects, 0);
  // Titles are cp1251, so Cyrillic ones need the _cp literal; "XXI" has the same bytes either way.
  EXPECT_TRUE(titles.count(std::string("29 ФЕВРАЛЯ"_cp)));
  EXPECT_TRUE(titles.count("XXI"));
  EXPECT_TRUE(titles.count(std::string("X В. ДО Н.Э."_cp)));
  for (std::string_view mark : std::initializer_list<std::string_view>{"((", "=", "#s", "[[", "]]", "==", "===", "<nowiki>", "http://www.", "@", "'",
                                "Главы("_cp, "%%CALEND%%", "%%COUNT%%", "Карты:"_cp, "----", "^", "\r\n*", "\r\n#",
                                "\r\n:"})
    EXPECT_NE(all_text.find(mark), std::string::npos) << mark;
}

}  // namespace
}  // namespace kalvoro::cli
