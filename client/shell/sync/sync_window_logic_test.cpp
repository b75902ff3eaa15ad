/*
 * Checks digit grouping, the traffic text and the end estimate on fixed inputs; the table tests
 * print a failed row's input, since the rows share one expectation line.
 */
#include "shell/sync/sync_window_logic.h"

#include <gtest/gtest.h>

#include "text/cp1251_literal.h"

namespace kalvoro {
namespace {

using namespace literals;

TEST(GroupDigitsTest, SpacesBeforeCompleteGroupsOfThree) {
  // The empty string must stay empty, and 4294967295 is the largest uint32_t, so it is as long a
  // number as TrafficText can group.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"0", "0"}, {"123", "123"}, {"1234", "1 234"}, {"999999", "999 999"}, {"1234567", "1 234 567"},
      {"4294967295", "4 294 967 295"}};
  for (const auto& [digits, grouped] : cases) EXPECT_EQ(GroupDigits(digits), grouped) << digits;
}

TEST(GroupDigitsTest, TrafficCarriesTheByteSign) {
  EXPECT_EQ(TrafficText(1234567), std::string("1 234 567 б"_cp));
  EXPECT_EQ(TrafficText(999), std::string("999 б"_cp));
  EXPECT_EQ(TrafficText(0), std::string("0 б"_cp));
}

TEST(EstimatedSecondsTest, ScalesElapsedTimeByProgress) {
  struct Case {
    int64_t elapsed, maximum, position, seconds;
  };
  // 2.5 and 3.5 belong together: rounding halves up would give 3 and 4, cutting them off 2 and 3,
  // so neither passes both rows.
  for (const Case& c : {
           Case{100, 100, 25, 400},  // started 10:00:00, now 10:01:40: ends 10:06:40
           Case{10, 3, 2, 15},       // exact
           Case{1, 5, 2, 2},         // 2.5: halves go to the even neighbour
           Case{1, 7, 2, 4},         // 3.5 -> 4
           Case{1, 4, 3, 1},         // 1.33 -> 1
           Case{2, 5, 3, 3},         // 3.33 -> 3
           Case{1, 5, 3, 2},         // 1.67 -> 2
           Case{0, 100, 50, 0},
           Case{50, 100, 0, 0},      // no position, no estimate
       })
    EXPECT_EQ(EstimatedSeconds(c.elapsed, c.maximum, c.position), c.seconds)
        << c.elapsed << " " << c.maximum << " " << c.position;
}

}  // namespace
}  // namespace kalvoro
