// The navigation lists in the window: Back and Forward without their lists
// (the keys, the menu entries and the mouse's side buttons go to the first
// entry of the list, as choosing it does) and the stored history.
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <deque>

#include "shell/article_view.h"
#include "shell/main_window.h"
#include "shell/menu_accelerators.h"
#include "shell/qt_text.h"
#include "shell/search_panel.h"
#include "shell/shell_test_fixture.h"
#include "shell/word_list_model.h"
#include "shell/word_list_view.h"
#include "text/cp1251_literal.h"

namespace kalvoro {
namespace {

using namespace literals;
using Titles = std::deque<std::string>;

const std::string kStart = std::string("СОДЕРЖАНИЕ"_cp);
const std::string kAlpha = std::string("АЛЬФА"_cp);
const std::string kBeta = std::string("БЕТА"_cp);
const std::string kGamma = std::string("ГАММА"_cp);

class NavigationWindowTest : public ShellWindowTest {
 protected:
  // Starts on the start page and opens АЛЬФА, БЕТА, ГАММА from the word list.
  void StartAndOpenThree() {
    StartWindow();
    for (const std::string& title : {kAlpha, kBeta, kGamma})
      ASSERT_TRUE(WaitLoad([&] { window_->OpenArticle(title); }));
    ASSERT_EQ(window_->Navigation().Back(), (Titles{kBeta, kAlpha, kStart}));
  }

  QWidget* Page() const { return window_->Viewer()->focusProxy(); }

  void ExpectAt(const std::string& current, const Titles& back, const Titles& next) {
    EXPECT_EQ(window_->CurrentTitle(), current);
    EXPECT_EQ(window_->Navigation().Back(), back);
    EXPECT_EQ(window_->Navigation().Next(), next);
  }

  QAction* MenuEntry(const QString& caption) const {
    for (QAction* menu : window_->menuBar()->actions())
      for (QAction* entry : menu->menu()->actions())
        if (ShownCaption(entry->text()) == caption) return entry;
    return nullptr;
  }
};

TEST_F(NavigationWindowTest, KeysGoToTheFirstEntryOfTheirList) {
  StartAndOpenThree();
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    std::string current;
    Titles back, next;
  } steps[] = {
      {Qt::Key_Left, Qt::AltModifier, kBeta, {kAlpha, kStart}, {kGamma}},
      {Qt::Key_Backspace, Qt::NoModifier, kAlpha, {kStart}, {kBeta, kGamma}},
      {Qt::Key_Right, Qt::AltModifier, kBeta, {kAlpha, kStart}, {kGamma}},
      {Qt::Key_Right, Qt::AltModifier, kGamma, {kBeta, kAlpha, kStart}, {}},
  };
  for (const auto& step : steps) {
    ASSERT_TRUE(WaitLoad([&] { QTest::keyClick(Page(), Qt::Key(step.key), step.modifiers); }));
    ExpectAt(step.current, step.back, step.next);
    EXPECT_EQ(ShownPage(), ToQ(step.current) + ".html");
  }
}

TEST_F(NavigationWindowTest, MenuEntriesAndTheMouseSideButtonsGoBackAndForward) {
  StartAndOpenThree();
  QAction* back = MenuEntry(ToQ("Назад"_cp));
  QAction* forward = MenuEntry(ToQ("Вперед"_cp));
  ASSERT_NE(back, nullptr);
  ASSERT_NE(forward, nullptr);
  EXPECT_EQ(back->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Left));
  EXPECT_EQ(forward->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Right));
  EXPECT_FALSE(forward->isEnabled());

  ASSERT_TRUE(WaitLoad([&] { back->trigger(); }));
  ExpectAt(kBeta, {kAlpha, kStart}, {kGamma});
  ASSERT_TRUE(forward->isEnabled());
  ASSERT_TRUE(WaitLoad([&] { forward->trigger(); }));
  ExpectAt(kGamma, {kBeta, kAlpha, kStart}, {});

  ASSERT_TRUE(WaitLoad([&] { QTest::mouseClick(Page(), Qt::BackButton, {}, QPoint(20, 20)); }));
  ExpectAt(kBeta, {kAlpha, kStart}, {kGamma});
  // Over the word list too.
  QWidget* list = window_->TitleList()->viewport();
  ASSERT_TRUE(WaitLoad([&] { QTest::mouseClick(list, Qt::ForwardButton, {}, QPoint(5, 5)); }));
  ExpectAt(kGamma, {kBeta, kAlpha, kStart}, {});
  EXPECT_EQ(ShownPage(), ToQ(kGamma) + ".html");
}

TEST_F(NavigationWindowTest, TheButtonsNameTheKeysAndAClickStillShowsTheList) {
  StartAndOpenThree();
  auto* toolBar = window_->findChild<QToolBar*>();
  ASSERT_NE(toolBar, nullptr);
  auto* backButton = qobject_cast<QToolButton*>(toolBar->widgetForAction(toolBar->actions().at(0)));
  ASSERT_NE(backButton, nullptr);
  EXPECT_TRUE(backButton->toolTip().startsWith(ToQ("Предыдущая статья"_cp)));
  EXPECT_TRUE(backButton->toolTip().contains(QKeySequence(Qt::Key_Backspace).toString(QKeySequence::NativeText)));

  // The list opens under the button and waits for a choice.
  bool shown = false;
  QTimer closer;
  closer.setInterval(20);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (!window_->BackMenu()->isVisible()) return;
    shown = true;
    window_->BackMenu()->close();
  });
  closer.start();
  QTest::mouseClick(backButton, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown; }, 5000));
  ExpectAt(kGamma, {kBeta, kAlpha, kStart}, {});
}

// Backspace belongs to a text field that has the focus, and to the word list
// while it takes back typed letters.
TEST_F(NavigationWindowTest, BackspaceInATextFieldOrTheWordListsSearchStaysThere) {
  StartAndOpenThree();
  QLineEdit* field = window_->Search()->Field();
  field->setText(ToQ("храм"_cp));
  field->setFocus();
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_EQ(field->text(), ToQ("хра"_cp));
  ExpectAt(kGamma, {kBeta, kAlpha, kStart}, {});

  WordListView* list = window_->TitleList();
  list->setFocus();
  for (const QChar letter : ToQ("бе"_cp))
    QTest::sendKeyEvent(QTest::Click, list, Qt::Key(letter.toUpper().unicode()), QString(letter), Qt::NoModifier);
  ASSERT_EQ(list->CurrentTitle(), kBeta);
  QTest::keyClick(list, Qt::Key_Backspace);
  EXPECT_EQ(list->SearchText(), std::string("б"_cp));
  ExpectAt(kGamma, {kBeta, kAlpha, kStart}, {});
  // With no typed letters left, Backspace goes back from the list too.
  QTest::keyClick(list, Qt::Key_Backspace);
  ASSERT_TRUE(list->SearchText().empty());
  ASSERT_TRUE(WaitLoad([&] { QTest::keyClick(list, Qt::Key_Backspace); }));
  ExpectAt(kBeta, {kAlpha, kStart}, {kGamma});
}

// The page shown at the last close comes back on top of the history; a title
// stored twice in a row shows once, titles that differ in letter case or
// anchor stay apart.
TEST_F(NavigationWindowTest, AStoredHistoryNeverShowsATitleTwiceInARow) {
  {
    QSettings file(SettingsPath(), QSettings::IniFormat);
    file.setValue("TfrmMain/RestorePage", "1");
    const QStringList stored = {ToQ(kBeta), ToQ(kBeta), ToQ("Бета"_cp), ToQ(kAlpha), ToQ(kAlpha + "#s2"), ToQ(kAlpha),
                                ToQ(kAlpha)};
    file.setValue("TfrmMain.listHistory_Items/Count", static_cast<int>(stored.size()));
    for (int i = 0; i < stored.size(); ++i)
      file.setValue(QString("TfrmMain.listHistory_Items/Item%1").arg(i), stored[i]);
  }
  StartWindow();
  EXPECT_EQ(window_->CurrentTitle(), kBeta);
  std::vector<std::string> shown;
  for (int row = 0; row < window_->HistoryList()->count(); ++row)
    shown.push_back(FromQ(window_->HistoryList()->item(row)->text()));
  EXPECT_EQ(shown, (std::vector<std::string>{kBeta, std::string("Бета"_cp), kAlpha, kAlpha + "#s2", kAlpha}));
}

}  // namespace
}  // namespace kalvoro
