// The zoom of the article view and the places where the reader left articles.
#include "shell/article_view.h"
#include "shell/main_window.h"
#include "shell/page_zoom.h"
#include "shell/settings_store.h"
#include "shell/stored_values.h"

namespace kalvoro {

namespace {

constexpr const char* kReadingPlaces = "listHistory.Places";

}  // namespace

void MainWindow::LoadReadingState() {
  SetZoom(ZoomOf(store_.ReadValue(kPageZoom)));
  if (const auto stored = store_.ReadList(kReadingPlaces)) places_.Load(*stored);
}

void MainWindow::SaveReadingState() {
  RememberPlace();
  store_.WriteList(kReadingPlaces, places_.Stored());
}

void MainWindow::SetZoom(int percent) {
  zoom_ = percent;
  article_view_->setZoomFactor(percent / 100.0);
  store_.WriteValue(kPageZoom, std::to_string(percent));
}

void MainWindow::RememberPlace() {
  if (!CurrentTitle().empty()) places_.Remember(CurrentTitle(), article_view_->ScrollOffset());
}

}  // namespace kalvoro
