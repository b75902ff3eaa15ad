/*
 * Checks the page index after sequences of moves, together with the button states, second panel
 * page and label derived from it. A single-page document has its own test; a table of named cases
 * drives the other, each case applying its moves to a fresh three-page navigation.
 */
#include "shell/print/page_navigation.h"

#include <gtest/gtest.h>

#include <functional>

#include "text/cp1251_literal.h"

namespace kalvoro {
namespace {

using namespace kalvoro::literals;

TEST(PageNavigationTest, OnePageDisablesEveryMoveAndReadsOneOfOne) {
  PageNavigation nav(1);
  EXPECT_FALSE(nav.CanGoBack());
  EXPECT_FALSE(nav.CanGoForward());
  EXPECT_EQ(nav.Label(), "Страница 1 из 1"_cp);
  // Two pages are asked for, but 0 + 1 < 1 fails, so there is none for the second panel.
  EXPECT_EQ(nav.SecondPage(true), -1);
}

// State expected once `moves` has run on three pages; `current` counts from 0 while `label` counts
// from 1.
struct MoveCase {
  const char* name;
  std::function<void(PageNavigation&)> moves;
  int current;
  bool back, forward;
  int second_page;  // with two pages shown
  std::string_view label;
};

class PageMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(PageMoveTest, EnablesButtonsByPosition) {
  const MoveCase& c = GetParam();
  PageNavigation nav(3);
  c.moves(nav);
  EXPECT_EQ(nav.Current(), c.current);
  EXPECT_EQ(nav.CanGoBack(), c.back);
  EXPECT_EQ(nav.CanGoForward(), c.forward);
  EXPECT_EQ(nav.SecondPage(true), c.second_page);
  // With one panel shown the answer is -1 at every position.
  EXPECT_EQ(nav.SecondPage(false), -1);
  EXPECT_EQ(nav.Label(), c.label);
}

// The last lambda makes the case name part of the test's name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageMoveTest,
    ::testing::Values(
        MoveCase{"Start", [](PageNavigation&) {}, 0, false, true, 1, "Страница 1 из 3"_cp},
        MoveCase{"Next", [](PageNavigation& n) { n.Next(); }, 1, true, true, 2,
                 "Страница 2 из 3"_cp},
        MoveCase{"Last", [](PageNavigation& n) { n.Last(); }, 2, true, false, -1,
                 "Страница 3 из 3"_cp},
        MoveCase{"NextPastTheEndStays", [](PageNavigation& n) { n.Last(); n.Next(); }, 2, true,
                 false, -1, "Страница 3 из 3"_cp},
        MoveCase{"PreviousBeforeTheStartStays", [](PageNavigation& n) { n.Previous(); }, 0, false,
                 true, 1, "Страница 1 из 3"_cp},
        MoveCase{"FirstAfterLast", [](PageNavigation& n) { n.Last(); n.First(); }, 0, false, true,
                 1, "Страница 1 из 3"_cp},
        MoveCase{"PreviousFromLast", [](PageNavigation& n) { n.Last(); n.Previous(); }, 1, true,
                 true, 2, "Страница 2 из 3"_cp}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalvoro
