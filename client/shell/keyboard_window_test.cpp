// The main window with the keyboard alone: letters of the menus, the keys
// shown in them, F6, Alt+1..4, F10, a lone Alt and the Tab order; and the
// names a screen reader reads.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "shell/article_view.h"
#include "shell/main_window.h"
#include "shell/menu_accelerators.h"
#include "shell/outline_panel.h"
#include "shell/qt_text.h"
#include "shell/search_panel.h"
#include "shell/title_find_field.h"
#include "shell/shell_test_fixture.h"
#include "shell/word_list_view.h"
#include "text/cp1251_literal.h"

namespace kalvoro {
namespace {

using namespace literals;

class KeyboardWindowTest : public ShellWindowTest {
 protected:
  void SetUp() override {
    ShellWindowTest::SetUp();
    StartWindow();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }
  // Presses a key on whatever has the focus, as the keyboard does.
  static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
  }
  // The focus is in the widget or in a part of it (the article view's page).
  static bool HasFocus(const QWidget* widget) {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == widget || widget->isAncestorOf(focus));
  }
  // The menus of the menu bar, their submenus and the article view's context menu.
  QList<QMenu*> Menus() const {
    QList<QMenu*> menus;
    QList<QAction*> pending = window_->menuBar()->actions();
    while (!pending.isEmpty())
      if (QMenu* menu = pending.takeFirst()->menu()) {
        menus << menu;
        pending << menu->actions();
      }
    for (QMenu* menu : window_->findChildren<QMenu*>())
      if (!menus.contains(menu) && !menu->actions().isEmpty() && menu != window_->BackMenu() && menu != window_->NextMenu())
        menus << menu;
    return menus;
  }
};

// The letter of each entry is a Cyrillic one, and no two entries of a menu
// (nor two menus of the bar) share one.
TEST_F(KeyboardWindowTest, EveryMenuEntryHasALetterOfItsOwn) {
  QList<QList<QAction*>> groups{window_->menuBar()->actions()};
  const QList<QMenu*> menus = Menus();
  ASSERT_GE(menus.size(), 8);  // six menus, "Экспорт" and the context menu
  for (QMenu* menu : menus) groups << menu->actions();
  for (const QList<QAction*>& group : groups) {
    QSet<QChar> letters;
    for (const QAction* entry : group) {
      if (entry->isSeparator()) continue;
      const QString caption = entry->text().section('\t', 0, 0);
      const qsizetype mark = caption.indexOf(QRegularExpression("&[^&]"));
      ASSERT_GE(mark, 0) << caption.toStdString();
      const QChar letter = caption[mark + 1].toLower();
      EXPECT_EQ(letter.script(), QChar::Script_Cyrillic) << caption.toStdString();
      EXPECT_FALSE(letters.contains(letter)) << caption.toStdString();
      letters.insert(letter);
    }
  }
}

// Every command that has keys is an entry of a menu that shows them.
TEST_F(KeyboardWindowTest, EveryCommandShowsItsKeysInAMenu) {
  QStringList shown;  // "caption\tkeys" as the menus show them
  for (QMenu* menu : Menus())
    for (const QAction* entry : menu->actions()) {
      if (entry->text().contains('\t'))
        shown << ShownCaption(entry->text()) + "\t" + entry->text().section('\t', 1);
      else if (!entry->shortcut().isEmpty())
        shown << ShownCaption(entry->text()) + "\t" + entry->shortcut().toString(QKeySequence::NativeText);
    }
  int commands = 0;
  for (const QAction* command : window_->actions()) {
    if (command->shortcut().isEmpty() || command->text().isEmpty()) continue;
    ++commands;
    const QString entry = ShownCaption(command->text()) + "\t" + command->shortcut().toString(QKeySequence::NativeText);
    EXPECT_TRUE(shown.contains(entry)) << entry.toStdString();
  }
  EXPECT_GE(commands, 20);
}

TEST_F(KeyboardWindowTest, AltWithADigitOpensASideTabWithTheFocusInIt) {
  QTabWidget* side = window_->ListPages();
  const struct {
    int key;
    const char* tab;
    QWidget* focus;
  } cases[] = {
      {Qt::Key_2, "История", window_->HistoryList()},
      {Qt::Key_3, "Содержание статьи", window_->Outline()},
      {Qt::Key_4, "Поиск", window_->Search()->Field()},
      {Qt::Key_2, "История", window_->HistoryList()},
      {Qt::Key_4, "Поиск", window_->Search()->Field()},
      {Qt::Key_1, "Словник", window_->TitleList()},
  };
  for (const auto& c : cases) {
    Press(c.key, Qt::AltModifier);
    EXPECT_EQ(side->tabText(side->currentIndex()), QString::fromUtf8(c.tab));
    EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.tab;
    // The focus stays there.
    QTest::qWait(300);
    EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.tab;
  }
}

TEST_F(KeyboardWindowTest, F6GoesRoundThePageTheSidePanelAndTheFindField) {
  window_->Viewer()->setFocus();
  Press(Qt::Key_F6);
  EXPECT_EQ(QApplication::focusWidget(), window_->TitleList());
  Press(Qt::Key_F6);
  EXPECT_EQ(QApplication::focusWidget(), window_->TitleFind()->Field());
  Press(Qt::Key_F6);
  EXPECT_TRUE(HasFocus(window_->Viewer()));
  Press(Qt::Key_F6, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), window_->TitleFind()->Field());
  Press(Qt::Key_F6, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), window_->TitleList());
  // On another side tab the find field is hidden and left out.
  window_->ListPages()->setCurrentWidget(window_->Search());
  window_->Viewer()->setFocus();
  Press(Qt::Key_F6);
  Press(Qt::Key_F6);
  EXPECT_TRUE(HasFocus(window_->Viewer()));
  window_->ListPages()->setCurrentIndex(0);
  // The markup view stands for the page while it is shown.
  window_->ViewModeTabs()->setCurrentIndex(1);
  window_->TitleList()->setFocus();
  Press(Qt::Key_F6, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), window_->MarkupView());
}

TEST_F(KeyboardWindowTest, F10AndALoneAltOpenTheFirstMenu) {
  QMenu* first = window_->menuBar()->actions().first()->menu();
  Press(Qt::Key_F10);
  ASSERT_TRUE(QTest::qWaitFor([&] { return first->isVisible(); }, 5000));
  first->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !first->isVisible(); }, 5000));
  window_->TitleList()->setFocus();
  QTest::keyPress(window_->TitleList(), Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(window_->TitleList(), Qt::Key_Alt, Qt::NoModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return first->isVisible(); }, 5000));
  first->close();
  // Alt with another key between (Alt+Shift changes the keyboard's language) opens nothing.
  QTest::keyPress(window_->TitleList(), Qt::Key_Alt, Qt::AltModifier);
  QTest::keyClick(window_->TitleList(), Qt::Key_Shift, Qt::AltModifier | Qt::ShiftModifier);
  QTest::keyRelease(window_->TitleList(), Qt::Key_Alt, Qt::NoModifier);
  // Nor does Alt with a key that runs a command.
  QTest::keyPress(window_->TitleList(), Qt::Key_Alt, Qt::AltModifier);
  QTest::keyClick(window_->TitleList(), Qt::Key_2, Qt::AltModifier);
  QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt, Qt::NoModifier);
  EXPECT_EQ(QApplication::focusWidget(), window_->HistoryList());
  QTest::qWait(100);
  EXPECT_FALSE(first->isVisible());
}

// Toolbar, page, side panel; in the page, Tab goes to its links.
TEST_F(KeyboardWindowTest, TabGoesFromTheToolbarThroughThePageToTheSidePanel) {
  auto* toolBar = window_->findChild<QToolBar*>();
  QList<QWidget*> buttons;
  for (QAction* action : toolBar->actions())
    if (auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action)); button && button->isEnabled())
      buttons << button;
  ASSERT_GE(buttons.size(), 5);
  buttons.first()->setFocus(Qt::TabFocusReason);
  for (int i = 1; i < buttons.size(); ++i) {
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), buttons[i]) << i;
  }
  Press(Qt::Key_Tab);
  EXPECT_TRUE(HasFocus(window_->Viewer()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return RunScript("document.activeElement.tagName").toString() == "A"; }, 5000));

  window_->ViewModeTabs()->setFocus(Qt::TabFocusReason);
  for (QWidget* next : QList<QWidget*>{window_->ListPages()->tabBar(), window_->TitleFind()->Field(), window_->TitleList(),
                                               window_->ListTabs()}) {
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
  }
  window_->ListPages()->tabBar()->setFocus(Qt::TabFocusReason);
  Press(Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), window_->ViewModeTabs());
  // The search tab: its field, then its list.
  window_->ListPages()->setCurrentWidget(window_->Search());
  window_->ListPages()->tabBar()->setFocus(Qt::TabFocusReason);
  Press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), window_->Search()->Field());
  Press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), window_->Search()->Results());
}

TEST_F(KeyboardWindowTest, ControlsHaveRussianNamesAndTheViewNamesItsArticle) {
  auto* toolBar = window_->findChild<QToolBar*>();
  QList<QWidget*> named{toolBar, window_->Viewer(), window_->MarkupView(), window_->ViewModeTabs(),
                        window_->ListPages()->tabBar(), window_->TitleList(), window_->ListTabs(),
                        window_->HistoryList(), window_->Outline(), window_->Search()->Field(),
                        window_->Search()->Results(), window_->StatusProgress()};
  for (QAction* action : toolBar->actions())
    if (QWidget* button = toolBar->widgetForAction(action); qobject_cast<QToolButton*>(button)) named << button;
  const QRegularExpression russian("^[А-ЯЁ][а-яёА-ЯЁ ,:;.()]*$");
  for (const QWidget* widget : named) {
    EXPECT_TRUE(russian.match(widget->accessibleName()).hasMatch()) << widget->accessibleName().toStdString();
    EXPECT_FALSE(widget->accessibleDescription().isEmpty()) << widget->accessibleName().toStdString();
  }
  EXPECT_EQ(window_->Viewer()->accessibleName(), QString::fromUtf8("Начальная страница"));
  ASSERT_TRUE(WaitLoad([&] { window_->OpenArticle(std::string("АЛЬФА"_cp)); }));
  EXPECT_EQ(window_->Viewer()->accessibleName(), QString::fromUtf8("Статья: АЛЬФА"));
}

}  // namespace
}  // namespace kalvoro
