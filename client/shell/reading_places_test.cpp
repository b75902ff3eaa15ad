/*
 * Exercises the list of reading places without a window: replacing and forgetting an offset, the
 * limit, and the stored form.
 */
#include "shell/reading_places.h"

#include <gtest/gtest.h>

namespace kalvoro {
namespace {

TEST(ReadingPlacesTest, TheLastPlaceOfEachArticle) {
  ReadingPlaces places;
  EXPECT_EQ(places.PlaceOf("A"), 0);
  places.Remember("A", 120);
  places.Remember("B", 40);
  places.Remember("A", 300);
  EXPECT_EQ(places.PlaceOf("A"), 300);
  EXPECT_EQ(places.PlaceOf("B"), 40);
  places.Remember("B", 0);  // left at the top: nothing to keep
  EXPECT_EQ(places.PlaceOf("B"), 0);
  EXPECT_EQ(places.Stored(), (std::vector<std::string>{"300 A"}));
}

TEST(ReadingPlacesTest, KeepsTheMostRecentUpToTheLimit) {
  ReadingPlaces places;
  // The loop runs to the limit inclusive: 201 titles, T0 to T200, for 200 places, so just the
  // oldest, T0, falls out.
  for (size_t i = 0; i <= ReadingPlaces::kLimit; ++i) places.Remember("T" + std::to_string(i), 10);
  EXPECT_EQ(places.PlaceOf("T0"), 0);
  EXPECT_EQ(places.PlaceOf("T1"), 10);
  EXPECT_EQ(places.Stored().size(), ReadingPlaces::kLimit);
}

TEST(ReadingPlacesTest, StoredLinesReadBackInOrder) {
  ReadingPlaces places;
  // Two lines have no readable number, and -5 counts as the top, so two of the five remain.
  places.Load({"50 ДВА СЛОВА", "x ПЛОХО", "ПЛОХО", "-5 НАВЕРХУ", "7 А"});
  EXPECT_EQ(places.PlaceOf("ДВА СЛОВА"), 50);
  EXPECT_EQ(places.PlaceOf("НАВЕРХУ"), 0);
  EXPECT_EQ(places.Stored(), (std::vector<std::string>{"50 ДВА СЛОВА", "7 А"}));
}

}  // namespace
}  // namespace kalvoro
