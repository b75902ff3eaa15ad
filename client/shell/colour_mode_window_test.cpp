// Night mode of the main window: the palette, the pages and the kept choice.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "shell/article_view.h"
#include "text/cp1251_literal.h"
#include "shell/css_colours.h"
#include "shell/main_window.h"
#include "shell/shell_test_fixture.h"
#include "shell/settings_store.h"
#include "shell/window_colours.h"
#include "shell/word_list_model.h"
#include "shell/word_list_view.h"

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
          const QImage image = window_->Viewer()->grab().toImage();
          seen = image.pixelColor(image.width() / 2, image.height() - 12);
          return seen == expected;
        },
        10000);
    return seen;
  }

  void Toggle() { ASSERT_TRUE(WaitLoad([&] { window_->Commands().night_mode->trigger(); })); }

  // Background and text colour of every box that the page colours itself
  // (bgcolor attributes), as the view computes them.
  std::vector<std::pair<Rgb, Rgb>> OwnBoxColours() {
    std::vector<std::pair<Rgb, Rgb>> boxes;
    for (const QVariant& box : RunScript("Array.from(document.querySelectorAll('[bgcolor]')).map(function(box){"
                                         "return [getComputedStyle(box).backgroundColor,"
                                         "getComputedStyle(box.querySelector('b')||box).color];})")
                                   .toList())
      boxes.emplace_back(ComputedRgb(box.toList().value(0).toString()), ComputedRgb(box.toList().value(1).toString()));
    return boxes;
  }

  Rgb BodyColour() { return ComputedRgb(RunScript("getComputedStyle(document.body).backgroundColor").toString()); }

  // "rgb(43, 40, 34)" as the view reports a computed colour.
  static Rgb ComputedRgb(const QString& text) {
    const QStringList parts = QString(text).remove("rgb(").remove(')').split(',');
    return parts.size() == 3 ? Rgb{parts[0].trimmed().toInt(), parts[1].trimmed().toInt(), parts[2].trimmed().toInt()}
                             : Rgb{-1, -1, -1};
  }

  double ListContrast(int row) {
    const QColor text = window_->WordList()->data(window_->WordList()->index(row, 0), Qt::ForegroundRole).value<QColor>();
    const QColor base = window_->TitleList()->palette().color(QPalette::Base);
    return ContrastRatio({text.red(), text.green(), text.blue()}, {base.red(), base.green(), base.blue()});
  }
};

TEST_F(NightModeTest, SwitchesWindowAndPagesAndKeepsTheChoice) {
  const QColor day = TemplatePageColour("style.css.tpl");
  const QColor night = TemplatePageColour("style-night.css.tpl");
  StartWindow();
  const QString dayStyle = QApplication::style()->name();
  EXPECT_FALSE(window_->Commands().night_mode->isChecked());
  EXPECT_EQ(WaitPageColour(day), day);

  Toggle();
  EXPECT_TRUE(window_->Commands().night_mode->isChecked());
  EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
  EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 80);
  EXPECT_GT(QApplication::palette().color(QPalette::WindowText).lightness(), 180);
  EXPECT_EQ(window_->Viewer()->page()->backgroundColor(), night);
  EXPECT_EQ(WaitPageColour(night), night);

  // A font step writes the sheet from the night template too.
  ASSERT_TRUE(WaitLoad([&] { window_->Commands().font_plus->trigger(); }));
  EXPECT_EQ(BodyColour(), (Rgb{night.red(), night.green(), night.blue()}));

  CloseWindow();
  StartWindow();
  EXPECT_TRUE(window_->Commands().night_mode->isChecked());
  EXPECT_EQ(WaitPageColour(night), night);

  Toggle();
  EXPECT_FALSE(window_->Commands().night_mode->isChecked());
  EXPECT_EQ(QApplication::style()->name(), dayStyle);
  EXPECT_EQ(WaitPageColour(day), day);
}

// A program folder without the night template: night mode uses the copy the
// program carries, and no error box is shown.
TEST_F(NightModeTest, WorksInAFolderWithoutTheNightTemplate) {
  const QColor night = TemplatePageColour("style-night.css.tpl");
  ASSERT_TRUE(std::filesystem::remove(folder_ + "style-night.css.tpl"));
  StartWindow();
  QStringList boxes;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      boxes << box->text();
      box->accept();
    }
  });
  watch.start(20);
  Toggle();
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
  EXPECT_TRUE(window_->Commands().night_mode->isChecked());
  EXPECT_EQ(window_->Viewer()->page()->backgroundColor(), night);
  EXPECT_EQ(WaitPageColour(night), night);
}

// The closing box of every page has a light colour of its own, and the titles
// are black unless the user chose otherwise: both must read at night.
TEST_F(NightModeTest, ThePagesOwnBoxesAndTheTitlesReadAtNight) {
  StartWindow();
  Toggle();
  const auto boxes = OwnBoxColours();
  ASSERT_FALSE(boxes.empty());
  for (const auto& [background, text] : boxes) {
    EXPECT_LT(QColor(background.red, background.green, background.blue).lightness(), 80);
    EXPECT_GE(ContrastRatio(text, background), kReadableContrast);
  }
  EXPECT_GE(ListContrast(0), kReadableContrast);
  EXPECT_GE(ListContrast(3), kReadableContrast);  // a redirect

  // A colour chosen by the user that reads on the dark list stays.
  store_->WriteValue("LinkColor", std::to_string(0x00FFFF));  // yellow
  EXPECT_EQ(window_->WordList()->data(window_->WordList()->index(0, 0), Qt::ForegroundRole).value<QColor>(),
            QColor(Qt::yellow));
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
