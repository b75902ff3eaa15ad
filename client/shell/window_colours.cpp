/*
 * Switches the whole application between its night colours and the look it started with. The
 * starting style, palette and darkness are recorded once, on first use, and both the desktop check
 * and the return to day rely on that record. Night uses the Fusion style with a fixed palette,
 * which also serves to judge whether a list colour can be read by night.
 */
#include "shell/window_colours.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleHints>

#include "shell/css_colours.h"

namespace kalvoro {

namespace {

QPalette NightPalette() {
  const QColor window(0x2b, 0x2d, 0x31);
  // This is rgb(28, 30, 34), the same background the welcome page's test expects of the night
  // page, so lists and articles match.
  const QColor base(0x1c, 0x1e, 0x22);
  const QColor text(0xdc, 0xdc, 0xd6);
  const QColor dimmed(0x80, 0x80, 0x7c);
  QPalette palette;
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::AlternateBase, QColor(0x25, 0x27, 0x2b));
  palette.setColor(QPalette::ToolTipBase, window);
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::PlaceholderText, dimmed);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, window);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::BrightText, Qt::white);
  palette.setColor(QPalette::Highlight, QColor(0x3d, 0x6e, 0xa8));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::Link, QColor(0x8f, 0xb8, 0xf0));
  palette.setColor(QPalette::LinkVisited, QColor(0xc0, 0xa8, 0xf0));
  palette.setColor(QPalette::Light, QColor(0x40, 0x42, 0x46));
  palette.setColor(QPalette::Midlight, QColor(0x36, 0x38, 0x3c));
  palette.setColor(QPalette::Mid, QColor(0x24, 0x25, 0x28));
  palette.setColor(QPalette::Dark, QColor(0x18, 0x19, 0x1b));
  palette.setColor(QPalette::Shadow, Qt::black);
  // Setting a role without a group sets it for all groups, so the disabled texts must be dimmed
  // after the general colours, or they would be overwritten.
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, dimmed);
  return palette;
}

// What the program started with, taken before the first change.
struct StartColours {
  QString style = QApplication::style()->name();
  QPalette palette = QApplication::palette();
  bool dark = [] {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const Qt::ColorScheme scheme = QGuiApplication::styleHints()->colorScheme();
    // When the desktop does not tell its scheme, the window colour below decides: a lightness
    // under 128 counts as dark.
    if (scheme != Qt::ColorScheme::Unknown) return scheme == Qt::ColorScheme::Dark;
#endif
    return QApplication::palette().color(QPalette::Window).lightness() < 128;
  }();
};

const StartColours& Start() {
  // Built at the first call and kept from then on. Later colour changes do not alter what counts
  // as the start.
  static const StartColours start;
  return start;
}

}  // namespace

bool DesktopIsDark() { return Start().dark; }

void ApplyWindowColours(ColourMode mode) {
  // Must come before any change: otherwise a first call for night would record the night look as
  // the one to return to.
  const StartColours& start = Start();
  if (mode == ColourMode::kNight) {
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(NightPalette());
  } else if (QApplication::style()->name() != start.style || QApplication::palette() != start.palette) {
    // Reached only when the style or palette differs from the start, so applying day to an
    // unchanged program does nothing. The style goes first, because changing it can reset the
    // palette.
    QApplication::setStyle(QStyleFactory::create(start.style));
    QApplication::setPalette(start.palette);
  }
}

QColor NightListColour(const QColor& chosen, bool redirect) {
  const QPalette night = NightPalette();
  const auto rgb = [](const QColor& colour) { return Rgb{colour.red(), colour.green(), colour.blue()}; };
  // The chosen colour is kept if it stands out enough from the night list background. Otherwise,
  // as with a near-black one, redirects take the link colour and other titles the text colour.
  if (ContrastRatio(rgb(chosen), rgb(night.color(QPalette::Base))) >= kReadableContrast) return chosen;
  return night.color(redirect ? QPalette::Link : QPalette::Text);
}

}  // namespace kalvoro
