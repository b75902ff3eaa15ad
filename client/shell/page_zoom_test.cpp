/*
 * Checks the zoom steps and the reading of a stored zoom with tables of cases, each failure naming
 * its input.
 */
#include "shell/page_zoom.h"

#include <gtest/gtest.h>

namespace kalvoro {
namespace {

TEST(PageZoomTest, StepsUpAndDownAndStopsAtTheEnds) {
  const struct {
    int percent, direction, expected;
  } cases[] = {
      {100, +1, 110}, {100, -1, 90}, {110, -1, 100}, {500, +1, 500}, {25, -1, 25},
      // A kept value between the steps goes to the neighbouring step.
      {105, +1, 110}, {105, -1, 100}, {400, +1, 500}, {26, -1, 25},
  };
  for (const auto& c : cases) EXPECT_EQ(ZoomStep(c.percent, c.direction), c.expected) << c.percent << " " << c.direction;
}

// Both ends, 25 and 500, are accepted, while 24 and 501 fall back to 100. 105 shows that a kept
// zoom need not be a step.
TEST(PageZoomTest, KeptValue) {
  const struct {
    std::optional<std::string> stored;
    int expected;
  } cases[] = {
      {std::nullopt, 100}, {"", 100}, {"125", 125}, {"105", 105}, {"25", 25}, {"500", 500},
      {"24", 100},         {"501", 100}, {"1.5", 100}, {"x", 100},
  };
  for (const auto& c : cases) EXPECT_EQ(ZoomOf(c.stored), c.expected) << c.stored.value_or("(none)");
}

}  // namespace
}  // namespace kalvoro
