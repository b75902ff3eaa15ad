/*
 * Runs ChooseFirstPage over a table of stored flags and histories, checking that the front of the
 * history is chosen only when the flag reads as set and the history is not empty.
 */
#include "shell/first_page.h"

#include <gtest/gtest.h>

namespace kalvoro {
namespace {

struct FirstPageCase {
  std::optional<std::string> restorePage;
  std::deque<std::string> history;
  // True expects the front of the history, so such a case needs at least one entry; false expects
  // the start page.
  bool expectsHistoryTop;
};

class FirstPageTest : public ::testing::TestWithParam<FirstPageCase> {};

TEST_P(FirstPageTest, ChoosesHistoryTopOnlyWhenRestoringAndKnown) {
  const auto& c = GetParam();
  const std::string expected = c.expectsHistoryTop ? c.history.front() : std::string(StartPageTitle);
  EXPECT_EQ(ChooseFirstPage(c.restorePage, c.history), expected);
}

// With "True" and the history B, A the result must be B, the front; with "0" the same history
// gives the start page.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstPageTest,
    ::testing::Values(FirstPageCase{std::nullopt, {"B", "A"}, false},  // first run: no store
                    FirstPageCase{"0", {"B", "A"}, false},           // the default
                    FirstPageCase{"False", {"B"}, false},
                    FirstPageCase{"True", {}, false},                // nothing to restore
                    FirstPageCase{"True", {"B", "A"}, true},
                    FirstPageCase{"true", {"B"}, true},
                    FirstPageCase{"1", {"B"}, true},
                    FirstPageCase{"", {"B"}, false},
                    FirstPageCase{"garbage", {"B"}, false}));

}  // namespace
}  // namespace kalvoro
