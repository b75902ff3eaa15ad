/*
 * Pins down the numbers PreviewLayout gives for one A4 sheet, without opening a window. The
 * arrangement cases go through one parameterized body: a zoom item and a page mode are set on a
 * fresh layout, Arrange runs for a client size, and the result is compared with the expected one.
 * The tests after them check what the layout remembers between calls, since the factor left by one
 * Arrange is the starting point for the custom item and for zoom clicks. The last group feeds a
 * 200% arrangement to CenterOnPagePoint and checks the scroll position it returns.
 */
#include "shell/print/preview_layout.h"

#include <gtest/gtest.h>

#include "text/cp1251_literal.h"

namespace kalvoro {
namespace {

using namespace kalvoro::literals;

// A4 at 600 printer pixels per inch, shown on a 96 pixels per inch screen.
constexpr PaperMetrics kA4{4960, 7016, 600, 600};
// At factor 1 the sheet measures 4960 / 600 * 96 = 793.6 by 7016 / 600 * 96 = 1122.56 screen
// pixels, rounded to 794 x 1123; the other page sizes expected below are these times the factor.
constexpr double kScreenPpi = 96;

// One row of the arrangement table; the name becomes the suffix of the generated test's name.
struct ArrangeCase {
  const char* name;
  int item;
  bool ask_two_pages;
  int client_width, client_height;
  PreviewArrangement expected;
};

// Builds the expected arrangement from its essentials. The second page takes its top and size from
// the first, so a case gives just its left edge, or 0 where one page is expected. The factor keeps
// its default, because the test body checks it against the layout instead.
PreviewArrangement Expect(int item, bool fit_page, bool fit_width, bool two, int percent, int cw,
                          int ch, PanelRect p1, int p2_left, bool scroll) {
  PreviewArrangement a;
  a.zoom_item = item;
  a.fit_page_pressed = fit_page;
  a.fit_width_pressed = fit_width;
  a.two_pages = two;
  a.zoom_percent = percent;
  a.container_width = cw;
  a.container_height = ch;
  a.first_page = p1;
  a.second_page = {p2_left, p1.top, p1.width, p1.height};
  a.scroll_bars = scroll;
  return a;
}

class ArrangeTest : public ::testing::TestWithParam<ArrangeCase> {};

TEST_P(ArrangeTest, PlacesPagesAsTheZoomAsks) {
  const ArrangeCase& c = GetParam();
  PreviewLayout layout(kA4, kScreenPpi);
  layout.SelectItem(c.item);
  layout.SetTwoPages(c.ask_two_pages);
  const PreviewArrangement a = layout.Arrange(c.client_width, c.client_height);
  const PreviewArrangement& e = c.expected;
  EXPECT_EQ(a.zoom_item, e.zoom_item);
  EXPECT_EQ(a.fit_page_pressed, e.fit_page_pressed);
  EXPECT_EQ(a.fit_width_pressed, e.fit_width_pressed);
  EXPECT_EQ(a.two_pages, e.two_pages);
  // Arrange also writes the fallback to one page back into the layout, so a case that asked for
  // two pages and gets one must read false here too.
  EXPECT_EQ(layout.two_pages(), e.two_pages);
  EXPECT_EQ(a.zoom_percent, e.zoom_percent);
  EXPECT_EQ(a.container_width, e.container_width);
  EXPECT_EQ(a.container_height, e.container_height);
  EXPECT_EQ(a.first_page, e.first_page);
  // With one page the second rectangle has no meaning, so the 0 given as its left edge is not
  // compared.
  if (e.two_pages) {
    EXPECT_EQ(a.second_page, e.second_page);
  }
  EXPECT_EQ(a.scroll_bars, e.scroll_bars);
  // The factor of this arrangement must be the kept one, since custom zoom and zoom clicks
  // continue from it.
  EXPECT_DOUBLE_EQ(layout.Factor(), a.factor);
}

// In these cases each container side is the larger of the client side less one and the pages plus
// 10 pixels at either end. At 50% the page is smaller, which gives 799 x 999; at 200% it is 1587 +
// 20 = 1607 by 2245 + 20 = 2265.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrangeTest,
    ::testing::Values(
        // (1000 - 20) / 96 / (7016 / 600) = 0.873: the page is 980 high, flush at 10.
        ArrangeCase{"FitPage", kZoomFitPage, false, 800, 1000,
                    Expect(kZoomFitPage, true, false, false, 87, 799, 1000, {53, 10, 693, 980}, 0,
                           false)},
        ArrangeCase{"NoSelectionIsFitPage", kNoZoomItem, false, 800, 1000,
                    Expect(kZoomFitPage, true, false, false, 87, 799, 1000, {53, 10, 693, 980}, 0,
                           false)},
        // Two pages 410 wide, 20 apart, centred together in 1199.
        ArrangeCase{"FitPageTwoPages", kZoomFitPage, true, 1200, 600,
                    Expect(kZoomFitPage, true, false, true, 52, 1199, 600, {179, 10, 410, 580},
                           609, false)},
        // (800 - 20) / 96 / (4960 / 600) = 0.983: taller than the view, so scroll bars.
        ArrangeCase{"FitWidthDropsSecondPage", kZoomFitWidth, true, 800, 1000,
                    Expect(kZoomFitWidth, false, true, false, 98, 800, 1123, {10, 10, 780, 1103},
                           0, true)},
        ArrangeCase{"HalfSizeIsCentred", kZoom50, false, 800, 1000,
                    Expect(kZoom50, false, false, false, 50, 799, 999, {201, 219, 397, 561}, 0,
                           false)},
        ArrangeCase{"TwoHundredReturnsToOnePage", kZoom200, true, 800, 1000,
                    Expect(kZoom200, false, false, false, 200, 1607, 2265, {10, 10, 1587, 2245}, 0,
                           true)},
        ArrangeCase{"UnknownItemIsRealSize", 99, false, 800, 1000,
                    Expect(99, false, false, false, 100, 814, 1143, {10, 10, 794, 1123}, 0, true)}),
    [](const ::testing::TestParamInfo<ArrangeCase>& info) { return std::string(info.param.name); });

TEST(PreviewLayoutTest, TwoPagesWiderThanTheViewGetScrollBars) {
  PreviewLayout layout(kA4, kScreenPpi);
  layout.SetTwoPages(true);
  // Pages 410 wide: one fits in 500, two (880 with gaps) do not.
  const PreviewArrangement a = layout.Arrange(500, 600);
  EXPECT_TRUE(a.two_pages);
  // The sum is 10 + 410 + 20 + 410 + 10 = 860, and the second page starts at 10 + 410 + 20 = 440.
  EXPECT_EQ(a.container_width, 860);
  EXPECT_EQ(a.first_page.left, 10);
  EXPECT_EQ(a.second_page.left, 440);
  EXPECT_TRUE(a.scroll_bars);
}

TEST(PreviewLayoutTest, CustomReusesTheFactorOfTheLastArrangement) {
  PreviewLayout layout(kA4, kScreenPpi);
  layout.Arrange(800, 1000);  // fit page: 0.873
  layout.SelectItem(kZoomCustom);
  const PreviewArrangement a = layout.Arrange(400, 300);
  // The much smaller client area must not change the page: the custom item takes the kept factor
  // instead of fitting again.
  EXPECT_EQ(a.zoom_percent, 87);
  EXPECT_EQ(a.first_page.height, 980);
}

TEST(PreviewLayoutTest, ZoomClicksGrowByHalfUntilTwentyIsReached) {
  PreviewLayout layout(kA4, kScreenPpi);
  layout.SelectItem(kZoom100);
  layout.Arrange(800, 1000);
  // The limit is tested before multiplying, not applied to the result: 17.09 is still below 20, so
  // one more click gives 25.63, and from there the factor stays put.
  const double expected[] = {1.5, 2.25, 3.375, 5.0625, 7.59375, 11.390625, 17.0859375,
                             25.62890625, 25.62890625, 25.62890625};
  for (double factor : expected) {
    layout.StepZoom(true);
    EXPECT_DOUBLE_EQ(layout.Factor(), factor);
    EXPECT_EQ(layout.Item(), kZoomCustom);
  }
  const PreviewArrangement a = layout.Arrange(800, 1000);
  EXPECT_EQ(a.zoom_percent, 2563);
  EXPECT_EQ(a.first_page.height, 28770);  // 96 * 25.6289 * 7016 / 600
}

TEST(PreviewLayoutTest, ZoomClicksShrinkByHalfUntilOneTenthIsReached) {
  PreviewLayout layout(kA4, kScreenPpi);
  layout.SelectItem(kZoom100);
  layout.Arrange(800, 1000);
  // The same rule downwards: 1 / 7.59 = 0.132 is above 0.1 and shrinks once more to 0.088, which
  // then stays and is shown as 9%.
  const double expected[] = {1 / 1.5, 1 / 2.25, 1 / 3.375, 1 / 5.0625, 1 / 7.59375,
                             1 / 11.390625, 1 / 11.390625};
  for (double factor : expected) {
    layout.StepZoom(false);
    EXPECT_DOUBLE_EQ(layout.Factor(), factor);
  }
  EXPECT_EQ(layout.Arrange(800, 1000).zoom_percent, 9);
}

TEST(PreviewLayoutTest, ZoomClickStartsFromTheFittedFactor) {
  PreviewLayout layout(kA4, kScreenPpi);
  layout.SetTwoPages(true);
  layout.Arrange(800, 1000);  // fit page: 0.873
  layout.StepZoom(true);
  const PreviewArrangement a = layout.Arrange(800, 1000);
  // 0.873 * 1.5 = 1.31. The click also selects the custom item, which is why the second page and
  // the pressed fit button are gone.
  EXPECT_EQ(a.zoom_percent, 131);
  EXPECT_FALSE(a.two_pages);
  EXPECT_FALSE(a.fit_page_pressed);
}

TEST(PreviewLayoutTest, ZoomBoxCaptionsInOrder) {
  EXPECT_EQ(ZoomItemCaption(kZoomFitPage), "Страница целиком"_cp);
  EXPECT_EQ(ZoomItemCaption(kZoomFitWidth), "По ширине страницы"_cp);
  EXPECT_EQ(ZoomItemCaption(kZoomCustom), "Произвольный"_cp);
  EXPECT_EQ(ZoomItemCaption(kZoom25), "25%");
  EXPECT_EQ(ZoomItemCaption(kZoom100), "100%");
  EXPECT_EQ(ZoomItemCaption(kZoom400), "400%");
  // The count is one past the last item and has an empty caption.
  EXPECT_EQ(ZoomItemCaption(kZoomItemCount), "");
}

// A clicked point as fractions of the first page's width and height, with the scroll position
// expected for it.
struct CenterCase {
  const char* name;
  double fx, fy;
  ScrollPosition expected;
};

class CenterTest : public ::testing::TestWithParam<CenterCase> {};

TEST_P(CenterTest, PutsTheClickedPointInTheMiddle) {
  PreviewLayout layout(kA4, kScreenPpi);
  layout.SelectItem(kZoom200);
  const PreviewArrangement a = layout.Arrange(800, 1000);  // container 1607 x 2265
  EXPECT_EQ(CenterOnPagePoint(a, GetParam().fx, GetParam().fy, 800, 1000), GetParam().expected);
}

// The page starts at 10 inside the container, so the middle gives 10 + 0.5 * 1587 - 400 = 403.5,
// rounded to 404. The corners are clamped: to 0, and to 1607 - 800 = 807 by 2265 - 1000 = 1265.
INSTANTIATE_TEST_SUITE_P(
    Cases, CenterTest,
    ::testing::Values(CenterCase{"Middle", 0.5, 0.5, {404, 633}},
                    CenterCase{"TopLeftCorner", 0, 0, {0, 0}},
                    CenterCase{"BottomRightCorner", 1, 1, {807, 1265}},
                    CenterCase{"Quarter", 0.25, 0.75, {7, 1194}}),
    [](const ::testing::TestParamInfo<CenterCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalvoro
