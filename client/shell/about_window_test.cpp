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
  QTest::mouseClick(about.VersionLabel(), Qt::LeftButton);
  EXPECT_FALSE(about.isVisible());
}

TEST(AboutWindow, TimerHidesTheSplashAndAboutStopsIt) {
  AboutWindow about(QString(), "http://site");
  about.ShowSplash();
  about.SplashTimer()->start(1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !about.isVisible(); }, 5000));
  about.ShowAbout(nullptr);
  EXPECT_TRUE(about.isVisible());
  EXPECT_FALSE(about.SplashTimer()->isActive());
}

}  // namespace
}  // namespace kalvoro
