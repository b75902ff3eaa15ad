// Zoom and page arrangement of the print preview: every number the preview
// window shows or places, computed without any window.
#pragma once

#include <string_view>

namespace kalvoro {

// Items of the zoom box, in box order.
enum ZoomItem : int {
  kZoomFitPage = 0,
  kZoomFitWidth,
  kZoomCustom,
  kZoom25,
  kZoom50,
  kZoom75,
  kZoom100,
  kZoom125,
  kZoom150,
  kZoom200,
  kZoom300,
  kZoom400,
  kZoomItemCount
};
inline constexpr int kNoZoomItem = -1;

// Caption of a zoom box item (cp1251).
std::string_view ZoomItemCaption(int item);

// The paper in printer coordinates.
struct PaperMetrics {
  double width = 0;   // printer pixels
  double height = 0;  // printer pixels
  double ppi_x = 0;   // printer pixels per inch
  double ppi_y = 0;
};

struct PanelRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PanelRect&) const = default;
};

// Where everything goes for one client area of the page view.
struct PreviewArrangement {
  int zoom_item = kZoomFitPage;  // the selection, "no selection" resolved
  bool fit_page_pressed = false;
  bool fit_width_pressed = false;
  bool two_pages = false;        // second panel shown
  double factor = 1.0;
  int container_width = 0;
  int container_height = 0;
  PanelRect first_page;
  PanelRect second_page;               // meaningful only with two_pages
  bool scroll_bars = false;      // both shown or both hidden
  int zoom_percent = 100;
};

// Scroll position of the page view (top-left of the visible part of the container).
struct ScrollPosition {
  int x = 0;
  int y = 0;
  bool operator==(const ScrollPosition&) const = default;
};

// The zoom state of one preview window and its arrangement rules.
class PreviewLayout {
 public:
  PreviewLayout(PaperMetrics paper, double screen_ppi);

  void SelectItem(int item) { item_ = item; }
  int Item() const { return item_; }
  void SetTwoPages(bool two) { two_pages_ = two; }
  bool two_pages() const { return two_pages_; }
  // The kept factor: the one of the last arrangement, or of the last zoom click.
  double Factor() const { return factor_; }

  // A click on the page in zoom mode: grows (left button) or shrinks (right
  // button) the kept factor by 1.5 within its limits and selects "Произвольный".
  void StepZoom(bool grow);

  // Arranges the pages in a client area of the given size. Any item other than
  // "Страница целиком" falls back to one page; the factor is remembered.
  PreviewArrangement Arrange(int client_width, int client_height);

 private:
  double ItemFactor(int item, int client_width, int client_height) const;

  PaperMetrics paper_;
  double screen_ppi_;
  int item_ = kZoomFitPage;
  bool two_pages_ = false;
  double factor_ = 1.0;
};

// Scroll position that puts the point at the given fractions of the first page's
// width and height in the middle of a client area, kept within the container.
ScrollPosition CenterOnPagePoint(const PreviewArrangement& arrangement, double fraction_x,
                                 double fraction_y, int client_width, int client_height);

}  // namespace kalvoro
