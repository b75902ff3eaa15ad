#include "suggest/title_finder.h"

#include <gtest/gtest.h>

#include "search/search_fixture.h"
#include "search/word_stems.h"
#include "suggest/suggestions.h"
#include "testing/test_folders.h"
#include "text/cp1251_literal.h"

namespace kalvoro::suggest {
namespace {

using namespace literals;

TEST(TitleFinderTest, BuildsFromTheStoreWithRedirectTargets) {
  search::SearchFixture fixture;
  fixture.Put(1, "РЕКА ВОЛГА"_cp, "Река."_cp);
  fixture.Put(2, "ВОЛГА"_cp, "См. ((Река Волга))"_cp, true);
  fixture.Put(3, "ХРАМ"_cp, "Храм."_cp);
  TitleFinder finder(fixture.DatabasePath());
  std::string error;
  const std::shared_ptr<const TitleIndex> index = finder.WaitUntilBuilt(&error);
  ASSERT_TRUE(index) << error;
  EXPECT_EQ(finder.Ready(), index);
  search::WordStems stems;
  EXPECT_EQ(Suggest(*index, stems, "djkuf"),
            (std::vector<Suggestion>{{std::string("РЕКА ВОЛГА"_cp), std::string("ВОЛГА"_cp), 4}}));
}

TEST(TitleFinderTest, AFileItCannotReadIsNamed) {
  TitleFinder finder(testing::NewTestFolder("no_database") + "kalvoro.db");
  std::string error;
  EXPECT_EQ(finder.WaitUntilBuilt(&error), nullptr);
  EXPECT_NE(error.find("kalvoro.db"), std::string::npos) << error;
  EXPECT_EQ(finder.Ready(), nullptr);
}

}  // namespace
}  // namespace kalvoro::suggest
