/*
 * Drives a real AboutWindow through showing, clicks, the timer and the keyboard, and checks its
 * texts and whether it is visible. The empty logo path leaves the picture blank, so no image file
 * is needed.
 */
#include "shell/about_window.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "text/cp1251_literal.h"
#include "shell/qt_text.h"

namespace kalvoro {
namespace {

using namespace literals;

TEST(AboutWindow, SplashCarriesItsTextsAndHidesOnClick) {
  AboutWindow about(QString(), "http://site");
  EXPECT_EQ(about.windowTitle(), ToQ("Kalvoro-заставка"_cp));
  EXPECT_EQ(about.size(), QSize(447, 340));
  EXPECT_EQ(about.VersionLabel()->text(), ToQ("Программа-клиент\nВерсия:  1.2"_cp));
  EXPECT_EQ(about.SiteLabel()->text(), "http://site");
  about.ShowSplash();
  EXPECT_TRUE(about.SplashTimer()->isActive());
  EXPECT_EQ(about.SplashTimer()->interval(), 3000);
  // The click lands on a label, so it is the event filter that hides the window, not
  // mousePressEvent.
  QTest::mouseClick(about.VersionLabel(), Qt::LeftButton);
  EXPECT_FALSE(about.isVisible());
}

TEST(AboutWindow, TimerHidesTheSplashAndAboutStopsIt) {
  AboutWindow about(QString(), "http://site");
  about.ShowSplash();
  // Restarts the timer at one millisecond to spare the three-second wait; 5000 is only the upper
  // limit.
  about.SplashTimer()->start(1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !about.isVisible(); }, 5000));
  about.ShowAbout(nullptr);
  EXPECT_TRUE(about.isVisible());
  EXPECT_FALSE(about.SplashTimer()->isActive());
}

// The keyboard alone closes the About box: it is the active window, and Escape hides it.
TEST(AboutWindow, EscapeClosesTheAboutBox) {
  AboutWindow about(QString(), "http://site");
  about.ShowSplash();
  about.ShowAbout(nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
  // The key goes to the native window, as a real one would, so Qt itself must find the widget that
  // receives it.
  QTest::keyClick(about.windowHandle(), Qt::Key_Escape);
  EXPECT_FALSE(about.isVisible());
}

// The built-in icons' licence asks for a credit; it is shown whole inside the window.
TEST(AboutWindow, CreditsTheIconsLicence) {
  AboutWindow about(QString(), "http://site");
  about.ShowAbout(nullptr);
  const QLabel* credit = about.IconsCredit();
  for (const char* part : {"Adwaita", "GNOME Project", "CC BY-SA 3.0", "LGPL-3"})
    EXPECT_TRUE(credit->text().contains(part)) << part;
  EXPECT_TRUE(credit->isVisible());
  EXPECT_TRUE(about.rect().contains(credit->geometry())) << credit->geometry().bottom();
  // The label must be at least as high as its wrapped text needs at this width, or the last lines
  // would be cut off.
  EXPECT_GE(credit->height(), credit->heightForWidth(credit->width()));
}

}  // namespace
}  // namespace kalvoro
