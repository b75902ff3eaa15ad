// Day and night colours of the main window and its pages.
#include "shell/article_view.h"
#include "shell/css_colours.h"
#include "store/program_folder.h"
#include "shell/main_window.h"
#include "shell/settings_store.h"
#include "shell/stored_values.h"
#include "shell/style_sheet.h"
#include "shell/window_colours.h"
#include "text/error.h"

namespace kalvoro {

namespace {

// The page colour of the mode's template, so that the view shows it before
// and between pages instead of a white flash. A template that cannot be read
// leaves the plain colour of the mode; making the style sheet tells why.
QColor PageColourOf(const std::filesystem::path& appFolder, ColourMode mode) {
  std::optional<Rgb> colour;
  try {
    colour = PageBackground(ReadStyleTemplate(appFolder, mode));
  } catch (const Error&) {
  }
  if (!colour) return mode == ColourMode::kNight ? QColor(Qt::black) : QColor(Qt::white);
  return QColor(colour->red, colour->green, colour->blue);
}

}  // namespace

ColourMode MainWindow::CurrentColourMode() const { return ColourModeOf(store_.ReadValue(kNightMode), DesktopIsDark()); }

void MainWindow::LoadColourMode() {
  const ColourMode mode = CurrentColourMode();
  if (!store_.ReadValue(kNightMode)) store_.WriteValue(kNightMode, StoredColourMode(mode));
  // The shipped style sheet is the day one; a night start makes its own.
  if (mode == ColourMode::kNight) Run([&] { MakeCss(data_.AppFolder(), FontSizeOf(store_.ReadValue(kFontSize)), mode); });
  ShowColourMode(mode);
}

void MainWindow::SetNightMode(bool night) {
  Run([&] {
    const ColourMode mode = night ? ColourMode::kNight : ColourMode::kDay;
    MakeCss(data_.AppFolder(), FontSizeOf(store_.ReadValue(kFontSize)), mode);
    store_.WriteValue(kNightMode, StoredColourMode(mode));
    article_view_->ReloadPage();
  });
  ShowColourMode(CurrentColourMode());
}

void MainWindow::ShowColourMode(ColourMode mode) {
  colour_mode_ = mode;
  ApplyWindowColours(mode);
  commands_.night_mode->setChecked(mode == ColourMode::kNight);
  article_view_->page()->setBackgroundColor(PageColourOf(data_.AppFolder(), mode));
}

}  // namespace kalvoro
