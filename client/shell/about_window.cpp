/*
 * Builds one frameless window of fixed size that serves first as the splash and later as the About
 * box. ShowSplash starts a one-shot timer that hides the window, while ShowAbout stops that timer
 * and turns the window into a dialog. Presses on the labels pass through eventFilter and those on
 * the bare window reach mousePressEvent; both hide it, except on the site address, which opens the
 * site.
 */
#include "shell/about_window.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QUrl>

#include "shell/addresses.h"
#include "text/cp1251_literal.h"
#include "shell/qt_text.h"
#include "version/program_version.h"

namespace kalvoro {

using namespace literals;

// The window has no parent, so Qt will not delete it and its creator must. The labels are its
// children and go with it. The site address is expected without a trailing "/", since eventFilter
// adds one.
AboutWindow::AboutWindow(const QString& logo_path, const std::string& site_address)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint),
      site_label_(new QLabel(ToQ(site_address), this)),
      version_label_(new QLabel(this)),
      site_address_(site_address) {
  setWindowTitle(ToQ("Kalvoro-заставка"_cp));
  setFixedSize(447, 340);
  setAutoFillBackground(true);

  auto* logo = new QLabel(this);
  logo->setPixmap(QPixmap(logo_path));
  QFont siteFont("Arial");
  siteFont.setBold(true);
  siteFont.setUnderline(true);
  site_label_->setFont(siteFont);
  site_label_->setStyleSheet("color: blue");
  site_label_->setCursor(Qt::PointingHandCursor);

  // The literal ends in a space and one more is added, so two spaces stand before the version
  // number; the test expects both.
  version_label_->setText(ToQ("Программа-клиент\nВерсия: "_cp) + " " + kProgramVersion);
  auto* credits = new QLabel(ToQ("Разработка: команда Kalvoro\nДанные: участники энциклопедии"_cp), this);
  auto* description = new QLabel(
      ToQ("Программа - клиент предназначена для локального использования и распространения открытой "
          "православной энциклопедии \"Kalvoro\" вне Интернета. "_cp),
      this);
  description->setWordWrap(true);
  auto* notice = new QLabel(
      ToQ("Программа распространяется бесплатно, без каких-либо гарантий."_cp), this);
  notice->setWordWrap(true);
  // The icons of the commands are the Adwaita theme's, whose licence asks for this credit.
  icons_credit_ = new QLabel(ToQ("Значки: Adwaita icon theme, GNOME Project (www.gnome.org), "
                                 "лицензия CC BY-SA 3.0 или LGPL-3."_cp),
                             this);
  icons_credit_->setWordWrap(true);
  QFont small = icons_credit_->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  icons_credit_->setFont(small);

  auto* layout = new QGridLayout(this);
  layout->addWidget(logo, 0, 0);
  layout->addWidget(version_label_, 0, 1, Qt::AlignTop | Qt::AlignRight);
  layout->addWidget(site_label_, 1, 0);
  layout->addWidget(credits, 1, 1, Qt::AlignRight);
  layout->addWidget(description, 2, 0, 1, 2);
  layout->addWidget(notice, 3, 0, 1, 2, Qt::AlignBottom);
  layout->addWidget(icons_credit_, 4, 0, 1, 2);

  // Runs after the last label is made: a label created below this line would not be watched.
  for (QLabel* label : findChildren<QLabel*>()) label->installEventFilter(this);
  timer_.setInterval(kTimerMs);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
}

void AboutWindow::ShowSplash() {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  timer_.start();
  show();
  // Paints now instead of waiting for the event loop, which may not run while the program is still
  // starting.
  repaint();
}

// A splash window is not given the keyboard: the About box is a dialog
// without a frame, so that Escape reaches it.
void AboutWindow::ShowAbout(QWidget* over) {
  // A splash timeout still pending would otherwise hide the About box.
  timer_.stop();
  // Changing the flags hides a visible window, so show() must come after. Later calls find a
  // dialog already and skip this.
  if (windowType() != Qt::Dialog) setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  if (over) move(over->geometry().center() - rect().center());
  show();
  raise();
  activateWindow();
}

void AboutWindow::mousePressEvent(QMouseEvent*) { hide(); }

void AboutWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    hide();
    return;
  }
  QWidget::keyPressEvent(event);
}

// A click on the site address opens the site; a click anywhere else hides the window.
bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress) return QWidget::eventFilter(watched, event);
  if (watched == site_label_)
    QDesktopServices::openUrl(QUrl(ToQ(OpenableAddress(site_address_ + "/"))));
  else
    hide();
  // The press ends here. Passed on, it would go from the label to the window, whose
  // mousePressEvent would hide it even after a click on the address.
  return true;
}

}  // namespace kalvoro
