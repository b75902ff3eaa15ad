/*
 * Runs the background build on real database files and checks what comes out: redirects joined to
 * their targets, link counts added to a file that lacks them, and a failure reported as text. Each
 * test waits for the build before it looks at the index or the file, so the results do not depend
 * on timing.
 */
#include "suggest/title_finder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "search/search_fixture.h"
#include "search/word_stems.h"
#include "store/database.h"
#include "store/link_counts.h"
#include "suggest/suggestions.h"
#include "testing/test_folders.h"
#include "text/cp1251_literal.h"

namespace kalvoro::suggest {
namespace {

using namespace literals;
using search::Cp;

TEST(TitleFinderTest, BuildsFromTheStoreWithRedirectTargets) {
  search::SearchFixture fixture;
  fixture.Put(1, "РЕКА ВОЛГА"_cp, "Река."_cp);
  // The link is written in mixed case while the article is stored in capitals; the redirect must
  // find it all the same.
  fixture.Put(2, "ВОЛГА"_cp, "См. ((Река Волга))"_cp, true);
  fixture.Put(3, "ХРАМ"_cp, "Храм."_cp);
  TitleFinder finder(fixture.DatabasePath());
  std::string error;
  const std::shared_ptr<const TitleIndex> index = finder.WaitUntilBuilt(&error);
  ASSERT_TRUE(index) << error;
  // Once built, both ways of asking give the same shared index, not a copy.
  EXPECT_EQ(finder.Ready(), index);
  search::WordStems stems;
  // The typed keys give волга on the other layout, the redirect's exact title, so the article
  // comes in group 4 with that redirect named.
  EXPECT_EQ(Suggest(*index, stems, "djkuf"),
            (std::vector<Suggestion>{{std::string("РЕКА ВОЛГА"_cp), std::string("ВОЛГА"_cp), 4}}));
}

// A file an earlier build of the program wrote gets the link counts on its
// first opening, and its titles are ranked by them.
TEST(TitleFinderTest, CountsTheLinksOfAnEarlierFile) {
  const std::string folder = testing::NewTestFolder("earlier");
  const std::string file = folder + "kalvoro.db";
  // Works on a copy, because the build writes the counts into the file it opens.
  std::filesystem::copy_file(std::filesystem::path(KALVORO_SOURCE_DIR) / "client/cli/test_data/earlier_build.db", file);
  TitleFinder finder(file);
  std::string error;
  const std::shared_ptr<const TitleIndex> index = finder.WaitUntilBuilt(&error);
  ASSERT_TRUE(index) << error;
  // Opened only after the wait, when the finder has finished counting.
  Database database = Database::Open(file);
  EXPECT_TRUE(LinkCounts::IsComplete(database));
  EXPECT_EQ(LinkCounts::MostLinked(database, 10),
            (std::vector<LinkCount>{{Cp("АЛЬФА"_cp), 2}, {Cp("БЕТА"_cp), 2}, {Cp("ГАММА"_cp), 1}}));
  search::WordStems stems;
  // БЕТА: two links of its own and ДЕЛЬТА's none; АЛЬФА two.
  EXPECT_EQ(Suggest(*index, stems, "ltkmnf"),
            (std::vector<Suggestion>{{Cp("БЕТА"_cp), Cp("ДЕЛЬТА"_cp), 4}}));
}

TEST(TitleFinderTest, AFileItCannotReadIsNamed) {
  // The folder is new and holds no such file. The failure must reach the caller as text and a null
  // index, not as an exception.
  TitleFinder finder(testing::NewTestFolder("no_database") + "kalvoro.db");
  std::string error;
  EXPECT_EQ(finder.WaitUntilBuilt(&error), nullptr);
  EXPECT_NE(error.find("kalvoro.db"), std::string::npos) << error;
  EXPECT_EQ(finder.Ready(), nullptr);
}

}  // namespace
}  // namespace kalvoro::suggest
