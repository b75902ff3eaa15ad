// The "Найти статью" field of the main window, driven by the keyboard as a
// reader drives it.
#include <QApplication>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include "search/search_index.h"
#include "shell/article_view.h"
#include "shell/main_window.h"
#include "shell/qt_text.h"
#include "shell/search_panel.h"
#include "shell/shell_test_fixture.h"
#include "shell/title_find_field.h"
#include "text/cp1251_literal.h"

namespace kalvoro {
namespace {

using namespace literals;

// Drives the title field with real key events against a started main window. The set-up indexes
// the test articles, opens the window and waits for the titles, so the tests see the finder's
// suggestions and not the beginnings offered before it is ready. Tests type through the focused
// widget and read the list back as plain strings with Rows().
class TitleFindWindowTest : public ShellWindowTest {
 protected:
  void SetUp() override {
    ShellWindowTest::SetUp();
    search::SearchIndex index(*data_);
    // Answering true to each progress call lets the index build run to its end.
    struct ToEnd : BuildProgress {
      bool Continue(int64_t, int64_t) override { return true; }
    } to_end;
    index.Build(to_end);
    StartWindow();
    find_ = window_->TitleFind();
    // The titles load in the background. Without this wait, a wrong letter or the wrong keyboard
    // layout could be tried while only plain beginnings are offered, and the result would depend
    // on timing.
    find_->WaitUntilReady();
  }
  // Types as a keyboard does into the widget with the focus.
  static void Type(const QString& letters) {
    // The focused widget is looked up anew for each letter, so the text goes where the keyboard
    // really is, and a test that forgot to focus the field would fail.
    for (const QChar letter : letters)
      QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(letter), {});
  }
  // The rows shown: the title, and " < redirect" where one led to it (UTF-8).
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    // A hidden list counts as no rows, even if it still holds items from earlier typing.
    if (!find_->List()->isVisible()) return rows;
    for (int row = 0; row < find_->List()->count(); ++row) {
      const QListWidgetItem* item = find_->List()->item(row);
      // The item's text is the title that opens; this role holds the redirect that led to it, and
      // is empty when the title itself matched.
      const QString redirect = item->data(Qt::UserRole + 1).toString();
      rows.push_back((item->text() + (redirect.isEmpty() ? "" : " < " + redirect)).toStdString());
    }
    return rows;
  }

  TitleFindField* find_ = nullptr;
};

TEST_F(TitleFindWindowTest, CtrlLAndSlashOnThePageGiveTheFieldTheKeyboard) {
  QTest::keyClick(window_.get(), Qt::Key_L, Qt::ControlModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return find_->Field()->hasFocus(); }));
  QTest::keyClick(find_->Field(), Qt::Key_Escape);
  EXPECT_FALSE(find_->Field()->hasFocus());
  window_->Viewer()->setFocus();
  // The page view passes its focus to a proxy, so the proxy is what must have the keyboard, and
  // the slash below is sent to the focused widget and not to the view.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_->Viewer()->focusProxy()->hasFocus(); }));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Slash);
  EXPECT_TRUE(QTest::qWaitFor([&] { return find_->Field()->hasFocus(); }));
  EXPECT_EQ(find_->Field()->text(), "");  // the slash only moves the keyboard
}

TEST_F(TitleFindWindowTest, SuggestsAsTheReaderTypesAndOpensTheChosenTitle) {
  find_->FocusField();
  Type("ltkmnf");  // ДЕЛЬТА on the Latin layout: a redirect to БЕТА
  EXPECT_EQ(Rows(), (std::vector<std::string>{"БЕТА < ДЕЛЬТА"}));
  find_->Field()->clear();
  Type("фльфа");  // one wrong letter
  EXPECT_EQ(Rows(), (std::vector<std::string>{"АЛЬФА"}));
  find_->Field()->clear();
  Type("а");
  ASSERT_EQ(Rows(), (std::vector<std::string>{"АЛЬФА"}));
  find_->Field()->clear();
  Type("г");
  QTest::keyClick(find_->Field(), Qt::Key_Down);
  QTest::keyClick(find_->Field(), Qt::Key_Up);
  // After Down and Up the first row must be the chosen one, since Return opens whatever is chosen.
  ASSERT_EQ(find_->List()->currentRow(), 0);
  ASSERT_TRUE(WaitLoad([&] { QTest::keyClick(find_->Field(), Qt::Key_Return); }));
  EXPECT_TRUE(ShownPage().startsWith(ToQ("ГАММА"_cp))) << ShownPage().toStdString();
  EXPECT_FALSE(find_->List()->isVisible());
  EXPECT_FALSE(find_->Field()->hasFocus());
}

TEST_F(TitleFindWindowTest, EscHidesTheSuggestionsAndDownBringsThemBack) {
  find_->FocusField();
  Type("бет");
  ASSERT_EQ(Rows(), (std::vector<std::string>{"БЕТА"}));
  QTest::keyClick(find_->Field(), Qt::Key_Escape);
  EXPECT_TRUE(Rows().empty());
  // Esc also took the keyboard away, so the field needs it again. Its text "бет" has stayed, which
  // is why Down alone can bring the same row back.
  find_->FocusField();
  QTest::keyClick(find_->Field(), Qt::Key_Down);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"БЕТА"}));
  find_->Field()->clear();
  Type("zzz");
  EXPECT_TRUE(Rows().empty());
}

// When the full-text search finds nothing, the query mended by the titles'
// words is offered as a link that searches it.
TEST_F(TitleFindWindowTest, TheSearchOffersWhatTheReaderMeant) {
  SearchPanel* search = window_->Search();
  window_->ListPages()->setCurrentWidget(search);
  auto* correction = search->findChild<QLabel*>("searchCorrection");
  ASSERT_NE(correction, nullptr);
  // The spy must listen before the text is set, or a quick answer could be missed.
  QSignalSpy shown(search, &SearchPanel::ResultsShown);
  // Both words need mending: "фльфа" has one wrong letter, and ",tnf" is "бета" typed on the Latin
  // layout.
  search->Field()->setText(ToQ("фльфа ,tnf"_cp));
  ASSERT_TRUE(shown.wait(10000));
  EXPECT_EQ(search->Results()->count(), 0);
  ASSERT_TRUE(correction->isVisible());
  EXPECT_EQ(correction->text(), ToQ("Возможно, вы имели в виду: <a href=\"#\">альфа бета</a>"_cp));
  // The signal stands in for a click on the link. It must put the mended words into the field and
  // start a new search, whose results then hide the offer.
  emit correction->linkActivated("#");
  EXPECT_EQ(search->Field()->text(), ToQ("альфа бета"_cp));
  ASSERT_TRUE(QTest::qWaitFor([&] { return search->Results()->count() > 0; }, 10000));
  EXPECT_FALSE(correction->isVisible());
}

}  // namespace
}  // namespace kalvoro
