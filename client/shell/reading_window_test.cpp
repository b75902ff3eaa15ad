// The zoom of the article view and the places where the reader left
// articles, in the main window over a real database.
#include <cmath>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QWheelEvent>

#include "shell/article_view.h"
#include "text/cp1251_literal.h"
#include "shell/main_window.h"
#include "shell/qt_text.h"
#include "shell/settings_store.h"
#include "shell/shell_test_fixture.h"
#include "shell/stored_values.h"

namespace kalvoro {
namespace {

using namespace literals;

const std::string kLong = std::string("ДЛИННАЯ"_cp);
const std::string kOther = std::string("ДРУГАЯ"_cp);

class ReadingWindowTest : public ShellWindowTest {
 protected:
  std::vector<TestArticle> FolderArticles() const override {
    std::vector<TestArticle> articles = Articles();
    std::string text;
    for (int line = 1; line <= 600; ++line) text += std::string("Строка "_cp) + std::to_string(line) + ".\n";
    articles.push_back({kLong, text});
    articles.push_back({kOther, text});
    return articles;
  }

  ArticleView* View() const { return window_->Viewer(); }

  // A script's answer in the program's world.
  QVariant Evaluate(const QString& script) {
    QVariant answer;
    bool done = false;
    View()->RunProgramScript(script, window_.get(), [&](const QVariant& result) {
      answer = result;
      done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000)) << script.toStdString();
    return answer;
  }

  // Waits until the page is scrolled to offset and the view knows it; the
  // offset the page itself told last.
  int WaitOffset(int offset) {
    int seen = -1;
    (void)QTest::qWaitFor(
        [&] { return (seen = Evaluate("window.scrollY").toInt()) == offset && View()->ScrollOffset() == offset; }, 10000);
    return seen;
  }

  void TurnWheel(int notches) {
    QWidget* page = View()->focusProxy();
    const QPointF at(page->width() / 2.0, page->height() / 2.0);
    QWheelEvent wheel(at, page->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(page, &wheel);
  }

  // The page's width in CSS pixels, which shrinks as the zoom grows.
  double PageWidth() { return Evaluate("window.innerWidth").toDouble(); }

  // The page's width once it is near `expected`: the engine lays the page
  // out at a new zoom some time after the view was told it.
  double SettledPageWidth(double expected) {
    double width = 0;
    (void)QTest::qWaitFor([&] { return std::abs((width = PageWidth()) - expected) <= 2; }, 10000);
    return width;
  }

  void Open(const std::string& title) { ASSERT_TRUE(WaitLoad([&] { window_->OpenArticle(title); })); }
};

TEST_F(ReadingWindowTest, CtrlWheelZoomsThePageAndTheZoomIsKept) {
  StartWindow();
  const double normalWidth = PageWidth();
  TurnWheel(+1);
  EXPECT_EQ(window_->Zoom(), 110);
  TurnWheel(+1);
  EXPECT_EQ(window_->Zoom(), 125);
  EXPECT_DOUBLE_EQ(View()->zoomFactor(), 1.25);
  // Another page keeps the zoom.
  Open(std::string("БЕТА"_cp));
  EXPECT_NEAR(SettledPageWidth(normalWidth / 1.25), normalWidth / 1.25, 2);
  // A touchpad's small parts of a notch add up to one step.
  TurnWheel(0);
  for (int i = 0; i < 4; ++i) {
    QWidget* page = View()->focusProxy();
    QWheelEvent part(QPointF(5, 5), page->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -30), Qt::NoButton,
                     Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(page, &part);
  }
  EXPECT_EQ(window_->Zoom(), 110);

  CloseWindow();
  StartWindow();
  EXPECT_EQ(window_->Zoom(), 110);
  EXPECT_NEAR(SettledPageWidth(normalWidth / 1.1), normalWidth / 1.1, 2);
  QTest::keyClick(window_.get(), Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(window_->Zoom(), 100);
  EXPECT_NEAR(SettledPageWidth(normalWidth), normalWidth, 2);
  CloseWindow();
  SettingsStore kept(SettingsPath());
  kept.Load();
  EXPECT_EQ(kept.ReadValue(kPageZoom), "100");
}

TEST_F(ReadingWindowTest, BackForwardAndHistoryReturnWhereTheReaderLeft) {
  StartWindow();
  Open(kLong);
  View()->RunProgramScript("window.scrollTo(0, 700)");
  ASSERT_EQ(WaitOffset(700), 700);
  Open(kOther);
  EXPECT_EQ(WaitOffset(0), 0);
  View()->RunProgramScript("window.scrollTo(0, 40)");
  ASSERT_EQ(WaitOffset(40), 40);

  ASSERT_TRUE(WaitLoad([&] { window_->GoBack(kLong); }));
  EXPECT_EQ(WaitOffset(700), 700);
  ASSERT_TRUE(WaitLoad([&] { window_->GoForward(kOther); }));
  EXPECT_EQ(WaitOffset(40), 40);

  // An opening from the word list or a link starts at the top.
  Open(kLong);
  EXPECT_EQ(WaitOffset(0), 0);
  View()->RunProgramScript("window.scrollTo(0, 900)");
  ASSERT_EQ(WaitOffset(900), 900);
  Open(std::string("АЛЬФА"_cp));
  // The history: "ДЛИННАЯ" stands second.
  QListWidgetItem* entry = window_->HistoryList()->item(1);
  ASSERT_EQ(entry->text(), ToQ(kLong));
  ASSERT_TRUE(WaitLoad([&] { emit window_->HistoryList()->itemActivated(entry); }));
  EXPECT_EQ(WaitOffset(900), 900);

  // The next run, opening the last page read, shows it where it was left.
  View()->RunProgramScript("window.scrollTo(0, 500)");
  ASSERT_EQ(WaitOffset(500), 500);
  CloseWindow();
  {
    SettingsStore kept(SettingsPath());
    kept.Load();
    kept.WriteValue(kRestorePage, "True");
    kept.Save();
  }
  StartWindow();
  EXPECT_EQ(window_->CurrentTitle(), kLong);
  EXPECT_EQ(WaitOffset(500), 500);
}

// Leaving an article before it was scrolled to its place keeps the place.
TEST_F(ReadingWindowTest, APlaceNotYetReachedIsKeptWhenTheReaderLeaves) {
  StartWindow();
  Open(kLong);
  View()->RunProgramScript("window.scrollTo(0, 700)");
  ASSERT_EQ(WaitOffset(700), 700);
  Open(kOther);
  ASSERT_EQ(WaitOffset(0), 0);
  window_->GoBack(kLong);
  EXPECT_EQ(View()->ScrollOffset(), 700);
  ASSERT_TRUE(WaitLoad([&] { window_->GoForward(kOther); }));
  ASSERT_TRUE(WaitLoad([&] { window_->GoBack(kLong); }));
  EXPECT_EQ(WaitOffset(700), 700);
  EXPECT_EQ(View()->ScrollOffset(), 700);
}

}  // namespace
}  // namespace kalvoro
