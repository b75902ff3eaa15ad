// Night mode of the main window: the palette, the pages and the kept choice.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QStyle>
#include <QTest>

#include "shell/article_view.h"
#include "text/cp1251_literal.h"
#include "shell/css_colours.h"
#include "shell/main_window.h"
#include "shell/shell_test_fixture.h"
#include "shell/window_colours.h"

namespace kalvoro {
namespace {

using namespace literals;

class NightModeTest : public ShellWindowTest {
 protected:
  void TearDown() override {
    ShellWindowTest::TearDown();
    ApplyWindowColours(ColourMode::kDay);
  }

  QColor TemplatePageColour(const char* name) const {
    QFile file(QString::fromStdString(folder_) + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const Rgb colour = PageBackground(file.readAll().toStdString()).value_or(Rgb{1, 2, 3});
    return {colour.red, colour.green, colour.blue};
  }

  // Waits until the page below its text shows the colour; the colour seen last.
  QColor WaitPageColour(const QColor& expected) {
    QColor seen;
    (void)QTest::qWaitFor(
        [&] {
          const QImage image = window_->HTMLViewer()->grab().toImage();
          seen = image.pixelColor(image.width() / 2, image.height() - 12);
          return seen == expected;
        },
        10000);
    return seen;
  }

  void Toggle() { ASSERT_TRUE(WaitLoad([&] { window_->Commands().NightMode->trigger(); })); }
};

TEST_F(NightModeTest, SwitchesWindowAndPagesAndKeepsTheChoice) {
  const QColor day = TemplatePageColour("style.css.tpl");
  const QColor night = TemplatePageColour("style-night.css.tpl");
  StartWindow();
  const QString dayStyle = QApplication::style()->name();
  EXPECT_FALSE(window_->Commands().NightMode->isChecked());
  EXPECT_EQ(WaitPageColour(day), day);

  Toggle();
  EXPECT_TRUE(window_->Commands().NightMode->isChecked());
  EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
  EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 80);
  EXPECT_GT(QApplication::palette().color(QPalette::WindowText).lightness(), 180);
  EXPECT_EQ(window_->HTMLViewer()->page()->backgroundColor(), night);
  EXPECT_EQ(WaitPageColour(night), night);

  // A font step writes the sheet from the night template too.
  ASSERT_TRUE(WaitLoad([&] { window_->Commands().FontPlus->trigger(); }));
  EXPECT_EQ(WaitPageColour(night), night);

  CloseWindow();
  StartWindow();
  EXPECT_TRUE(window_->Commands().NightMode->isChecked());
  EXPECT_EQ(WaitPageColour(night), night);

  Toggle();
  EXPECT_FALSE(window_->Commands().NightMode->isChecked());
  EXPECT_EQ(QApplication::style()->name(), dayStyle);
  EXPECT_EQ(WaitPageColour(day), day);
}

TEST_F(NightModeTest, SwitchingKeepsTheShownArticle) {
  StartWindow();
  ASSERT_TRUE(WaitLoad([&] { window_->OpenArticle(std::string("БЕТА"_cp)); }));
  const QString shown = ShownPage();
  Toggle();
  EXPECT_EQ(ShownPage(), shown);
  Toggle();
  EXPECT_EQ(ShownPage(), shown);
}

}  // namespace
}  // namespace kalvoro
