/*
 * Turns a zoom choice, the paper and the view's size into pixel positions for the preview's pages
 * and their container. Arrange settles the zoom item, asks ItemFactor for its factor and stores
 * that factor back, so that StepZoom continues from what is on screen. CenterOnPagePoint takes a
 * finished arrangement and gives the scroll position that brings a point of the first page to the
 * middle of the view.
 */
#include "shell/print/preview_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "text/cp1251_literal.h"

namespace kalvoro {
namespace {

using namespace kalvoro::literals;

// Space around a page inside its grey container.
constexpr int kGap = 20;
constexpr int kMargin = 10;
constexpr double kZoomStep = 1.5;
constexpr double kLargestFactor = 20.0;
constexpr double kSmallestFactor = 0.1;

constexpr std::array<std::string_view, kZoomItemCount> kCaptions = {
    "Страница целиком"_cp, "По ширине страницы"_cp, "Произвольный"_cp,
    "25%", "50%", "75%", "100%", "125%", "150%", "200%", "300%", "400%"};

// Indexed by zoom item like kCaptions; the first three are zero because ItemFactor works those out
// itself.
constexpr std::array<double, kZoomItemCount> kFixedFactors = {
    0, 0, 0, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};

int Round(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

std::string_view ZoomItemCaption(int item) {
  return item >= 0 && item < kZoomItemCount ? kCaptions[item] : std::string_view();
}

PreviewLayout::PreviewLayout(PaperMetrics paper, double screen_ppi)
    : paper_(paper), screen_ppi_(screen_ppi) {}

void PreviewLayout::StepZoom(bool grow) {
  // The limit is tested before the step, so one step may pass it: 19 grows to 28.5, and the next
  // call leaves it there.
  if (grow && factor_ < kLargestFactor) factor_ *= kZoomStep;
  if (!grow && factor_ > kSmallestFactor) factor_ /= kZoomStep;
  item_ = kZoomCustom;
}

double PreviewLayout::ItemFactor(int item, int client_width, int client_height) const {
  switch (item) {
    case kZoomFitPage:
      // Inches available over inches of paper: a view 1076 pixels high at 96 ppi leaves 1056 / 96
      // = 11 inches, so an 11-inch page gets factor 1.
      return (client_height - kGap) / screen_ppi_ / (paper_.height / paper_.ppi_y);
    case kZoomFitWidth:
      return (client_width - kGap) / screen_ppi_ / (paper_.width / paper_.ppi_x);
    case kZoomCustom:
      return factor_;
    default:
      return item > kZoomCustom && item < kZoomItemCount ? kFixedFactors[item] : 1.0;
  }
}

PreviewArrangement PreviewLayout::Arrange(int client_width, int client_height) {
  if (item_ == kNoZoomItem) item_ = kZoomFitPage;
  // Two pages go only with the whole-page zoom; another item clears the setting itself, not just
  // this arrangement.
  if (item_ != kZoomFitPage) two_pages_ = false;

  PreviewArrangement a;
  a.zoom_item = item_;
  a.fit_page_pressed = item_ == kZoomFitPage;
  a.fit_width_pressed = item_ == kZoomFitWidth;
  a.two_pages = two_pages_;
  a.factor = ItemFactor(item_, client_width, client_height);
  factor_ = a.factor;
  a.zoom_percent = Round(a.factor * 100);

  const int page_height = Round(screen_ppi_ * a.factor * paper_.height / paper_.ppi_y);
  const int page_width = Round(screen_ppi_ * a.factor * paper_.width / paper_.ppi_x);
  // Two pages 500 wide take (500 + 20) * 2 = 1040: a gap of 20 between them and 10 on either side.
  const int pages_width = (page_width + kGap) * (a.two_pages ? 2 : 1);
  a.container_width = std::max(pages_width, client_width - 1);
  a.container_height = std::max(page_height + kGap, client_height - 1);

  a.first_page.width = a.second_page.width = page_width;
  a.first_page.height = a.second_page.height = page_height;
  a.first_page.top = page_height + kGap < a.container_height ? (a.container_height - page_height) / 2
                                                        : kMargin;
  const int group_width = pages_width - kGap;
  // Centres the pages without their outer margins: 1040 in a container of 1299 gives (1299 - 1020)
  // / 2 = 139.
  a.first_page.left = pages_width < a.container_width ? (a.container_width - group_width) / 2 : kMargin;
  a.second_page.left = a.first_page.left + page_width + kGap;
  a.second_page.top = a.first_page.top;

  // Measured against every shown page, so that a second page wider than the
  // view can still be scrolled to.
  a.scroll_bars = client_width < pages_width || client_height < page_height + kGap;
  return a;
}

ScrollPosition CenterOnPagePoint(const PreviewArrangement& a, double fraction_x, double fraction_y,
                                 int client_width, int client_height) {
  const double x = a.first_page.left + fraction_x * a.first_page.width;
  const double y = a.first_page.top + fraction_y * a.first_page.height;
  // A container smaller than the view gives 0, which keeps the bounds of clamp in order and the
  // view unscrolled.
  const int max_x = std::max(0, a.container_width - client_width);
  const int max_y = std::max(0, a.container_height - client_height);
  return {std::clamp(Round(x - client_width / 2.0), 0, max_x),
          std::clamp(Round(y - client_height / 2.0), 0, max_y)};
}

}  // namespace kalvoro
