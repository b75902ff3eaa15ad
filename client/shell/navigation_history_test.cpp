/*
 * Checks the back, forward and history lists of NavigationHistory without a window. Browser stands
 * in for the main window: its opener calls Opened, as a successful opening must, so GoBack and
 * GoForward run their full course. A table of short scenarios compares all lists after a series of
 * steps, and separate tests cover the size limits and an opening that throws.
 */
#include "shell/navigation_history.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace kalvoro {
namespace {

using List = std::deque<std::string>;

// Drives the lists as the main window does: an opening records itself.
class Browser {
 public:
  void Open(const std::string& title) { nav.Opened(title); }
  // GoBack calls the opener in the middle of its work: the shown title is already on the forward
  // list, and the chosen entry is taken off the back list only after Open has recorded the
  // opening.
  void Back(const std::string& title) {
    nav.GoBack(title, [this](const std::string& t) { Open(t); });
  }
  void Forward(const std::string& title) {
    nav.GoForward(title, [this](const std::string& t) { Open(t); });
  }
  // Steps: "open X", "back X", "forward X", "link X" (opening + forward list emptied).
  void Run(const std::vector<std::string>& steps) {
    // Verb and title are split at white space, so a title in a step must be a single word. An
    // unknown verb fails the test and ends the run.
    for (const auto& step : steps) {
      std::istringstream in(step);
      std::string verb, title;
      in >> verb >> title;
      if (verb == "open") Open(title);
      else if (verb == "back") Back(title);
      else if (verb == "forward") Forward(title);
      else if (verb == "link") { Open(title); nav.ClearNext(); }
      else FAIL() << step;
    }
  }
  NavigationHistory nav;
};

// Both lists begin with the nearest entry, the one that a single step back or forward would reach;
// the history begins with the latest opening.
struct Scenario {
  const char* name;
  std::vector<std::string> steps;
  List back;
  List next;
  List history;
  std::string current;
};

class NavigationTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(NavigationTest, ListsAfterSteps) {
  const auto& s = GetParam();
  Browser browser;
  browser.Run(s.steps);
  EXPECT_EQ(browser.nav.Back(), s.back);
  EXPECT_EQ(browser.nav.Next(), s.next);
  EXPECT_EQ(browser.nav.History(), s.history);
  EXPECT_EQ(browser.nav.CurrentTitle(), s.current);
  EXPECT_EQ(browser.nav.BackEnabled(), !s.back.empty());
  EXPECT_EQ(browser.nav.NextEnabled(), !s.next.empty());
}

// In ForwardSkipsEntries, "back S" from C leaves the forward list A, B, C and an empty back list.
// "forward B" then puts S on the back list, moves the skipped A in front of it and drops B, which
// leaves A, S behind and C ahead.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, NavigationTest,
    ::testing::Values(
        Scenario{"FirstOpeningAddsNoBack", {"open S"}, {}, {}, {"S"}, "S"},
        Scenario{"ThreeOpenings", {"open S", "open A", "open B", "open C"}, {"B", "A", "S"}, {}, {"C", "B", "A", "S"}, "C"},
        Scenario{"ReopeningShownPageGoesBackOnceHistoryUnchanged",
                 {"open S", "open A", "open A", "open A"}, {"A", "S"}, {}, {"A", "S"}, "A"},
        Scenario{"BackToOldest", {"open S", "open A", "open B", "open C", "back A"}, {"S"}, {"B", "C"}, {"A", "C", "B", "A", "S"}, "A"},
        Scenario{"BackOneThenForwardOne",
                 {"open S", "open A", "open B", "back A", "forward B"}, {"A", "S"}, {}, {"B", "A", "B", "A", "S"}, "B"},
        Scenario{"ForwardSkipsEntries",
                 {"open S", "open A", "open B", "open C", "back S", "forward B"}, {"A", "S"}, {"C"},
                 {"B", "S", "C", "B", "A", "S"}, "B"},
        Scenario{"LinkEmptiesForward", {"open S", "open A", "back S", "link B"}, {"S"}, {}, {"B", "S", "A", "S"}, "B"},
        Scenario{"WordListOpeningKeepsForward", {"open S", "open A", "back S", "open B"}, {"S"}, {"A"}, {"B", "S", "A", "S"}, "B"},
        Scenario{"TitleTwiceGoesToMostRecent",
                 {"open S", "open A", "open B", "open A", "open C", "back A"}, {"B", "A", "S"}, {"C"},
                 {"A", "C", "A", "B", "A", "S"}, "A"},
        Scenario{"CaseAndAmpersandIgnoredWhenMatchingEntry",
                 {"open S", "open A&B", "open C", "back a&&b"}, {"S"}, {"C"}, {"a&&b", "C", "A&B", "S"}, "a&&b"}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });

std::vector<std::string> Openings(int count) {
  std::vector<std::string> steps;
  for (int i = 0; i < count; ++i) steps.push_back("open T" + std::to_string(i));
  return steps;
}

// Seventeen openings, T0 to T16, give sixteen predecessors, since the first has none. The limit of
// 15 drops the oldest, T0.
TEST(Navigation, SixteenOpeningsKeepFifteenPredecessors) {
  Browser browser;
  browser.Run(Openings(17));
  ASSERT_EQ(browser.nav.Back().size(), 15u);
  EXPECT_EQ(browser.nav.Back().front(), "T15");
  EXPECT_EQ(browser.nav.Back().back(), "T1");
}

// T0 to T100 are 101 titles, one more than the limit, so T0 falls out.
TEST(Navigation, HistoryKeepsHundredTitles) {
  Browser browser;
  browser.Run(Openings(101));
  ASSERT_EQ(browser.nav.History().size(), 100u);
  EXPECT_EQ(browser.nav.History().front(), "T100");
  EXPECT_EQ(browser.nav.History().back(), "T1");
}

TEST(Navigation, BackToOldestOfFullListMovesAllNewerForward) {
  Browser browser;
  browser.Run(Openings(16));  // T15 shown, back list T14 .. T0
  ASSERT_EQ(browser.nav.Back().size(), 15u);
  // Opening T0 first records T15, which makes sixteen back entries with T0 last. An ordinary trim
  // to 15 would cut T0 off before the move; the entry kept by GoBack raises the limit to 16 for
  // this opening. T15 is already on the forward list and is not added twice.
  browser.Back("T0");
  EXPECT_EQ(browser.nav.CurrentTitle(), "T0");
  EXPECT_TRUE(browser.nav.Back().empty());
  List expected;
  for (int i = 1; i <= 15; ++i) expected.push_back("T" + std::to_string(i));
  EXPECT_EQ(browser.nav.Next(), expected);
}

TEST(Navigation, ForwardAcrossTheWholeListThenOpeningTrimsToFifteen) {
  Browser browser;
  browser.Run(Openings(16));
  browser.Back("T0");
  // T0 goes onto the back list first, then the skipped T1 to T14 in front of it, which makes
  // exactly 15. Opening X adds T15 as the sixteenth, and the trim drops T0.
  browser.Forward("T15");
  EXPECT_EQ(browser.nav.Back().size(), 15u);
  EXPECT_TRUE(browser.nav.Next().empty());
  browser.Run({"open X"});
  EXPECT_EQ(browser.nav.Back().size(), 15u);
  EXPECT_EQ(browser.nav.Back().front(), "T15");
}

TEST(Navigation, FailedOpeningLeavesBackListAndCurrentPage) {
  Browser browser;
  browser.Run({"open S", "open A", "open B"});
  // The opener throws before Opened is called, so neither the current title nor the back list has
  // changed when the exception passes through GoBack.
  EXPECT_THROW(browser.nav.GoBack("S", [](const std::string&) { throw std::runtime_error("no"); }),
               std::runtime_error);
  EXPECT_EQ(browser.nav.Back(), (List{"A", "S"}));
  EXPECT_EQ(browser.nav.CurrentTitle(), "B");
}

}  // namespace
}  // namespace kalvoro
