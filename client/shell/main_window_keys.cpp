// The main window's keyboard: the underlined letters of its menus, F10 and a
// lone Alt to the menu bar, the "Вид" menu with the keys of the side panel's
// tabs and F6 round the window's areas, and the Tab order.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "shell/article_view.h"
#include "shell/focus_areas.h"
#include "shell/main_window.h"
#include "shell/menu_accelerators.h"
#include "shell/outline_panel.h"
#include "shell/qt_text.h"
#include "shell/search_panel.h"
#include "shell/title_find_field.h"
#include "shell/word_list_view.h"
#include "text/cp1251_literal.h"

namespace kalvoro {

using namespace literals;

namespace {

void OpenFirstMenu(QMenuBar* bar) {
  if (!bar->actions().isEmpty()) bar->setActiveAction(bar->actions().first());
}

// A lone Alt (pressed and let go with no other key between) opens the menu
// bar's first menu, as F10 does.
class LoneAlt : public QObject {
 public:
  LoneAlt(QMenuBar* bar) : QObject(bar), bar_(bar) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A key that runs a command (Alt+1) comes as a shortcut override and never as a press.
    const bool press = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (!press && event->type() != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != bar_->window()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat()) return false;
    const bool alt = key->key() == Qt::Key_Alt && (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
    if (press) {
      alt_alone_ = alt;
    } else if (std::exchange(alt_alone_, false) && alt) {
      OpenFirstMenu(bar_);
    }
    return false;
  }

 private:
  QMenuBar* bar_;
  bool alt_alone_ = false;
};

QAction* KeyCommand(QMenu* menu, const QString& caption, const QKeySequence& key) {
  QAction* command = menu->addAction(caption);
  command->setShortcut(key);
  return command;
}

}  // namespace

void MainWindow::BuildKeyboard() {
  new LoneAlt(menuBar());
  auto* f10 = new QAction(this);
  f10->setShortcut(QKeySequence(Qt::Key_F10));
  connect(f10, &QAction::triggered, this, [this] { OpenFirstMenu(menuBar()); });
  addAction(f10);

  focus_areas_ = std::make_unique<FocusAreas>();
  focus_areas_->Add([this]() -> QWidget* { return article_view_->isVisible() ? static_cast<QWidget*>(article_view_) : markup_view_; });
  focus_areas_->Add([this] { return SideTabFocus(list_pages_->currentWidget()); });
  focus_areas_->Add([this]() -> QWidget* { return title_find_->Field(); });

  QMenu* view = new QMenu(ToQ("Вид"_cp), this);
  menuBar()->insertMenu(bookmarks_menu_->menuAction(), view);
  for (int i = 0; i < list_pages_->count() && i < 9; ++i) {
    QAction* tab = KeyCommand(view, list_pages_->tabText(i), QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + i)));
    connect(tab, &QAction::triggered, this, [this, i] { ShowSideTab(list_pages_->widget(i)); });
  }
  view->addAction(find_title_);
  view->addAction(commands_.search_text);
  view->addSeparator();
  QAction* nextArea = KeyCommand(view, ToQ("Следующая область окна"_cp), QKeySequence(Qt::Key_F6));
  connect(nextArea, &QAction::triggered, this, [this] { focus_areas_->Move(1); });
  QAction* previousArea = KeyCommand(view, ToQ("Предыдущая область окна"_cp), QKeySequence(Qt::SHIFT | Qt::Key_F6));
  connect(previousArea, &QAction::triggered, this, [this] { focus_areas_->Move(-1); });
  view->addSeparator();
  view->addAction(commands_.next_found);
  addActions(view->actions());

  SetTabOrder();
  // The page's own widget, which takes the focus, comes with its first page.
  connect(article_view_, &QWebEngineView::loadFinished, this, &MainWindow::SetTabOrder);
  AddAccelerators(menuBar());
  AddAccelerators(context_menu_);
}

void MainWindow::ShowSideTab(QWidget* tab) {
  // A tab hidden with the focus in it hands the focus on along the Tab order,
  // to the article view, whose engine then takes it back from the new tab: the
  // focus waits on the tab bar instead.
  if (list_pages_->isAncestorOf(QApplication::focusWidget())) list_pages_->tabBar()->setFocus();
  list_pages_->setCurrentWidget(tab);
  FocusInto(SideTabFocus(tab));
}

// The word list's tab opens on its list: the find field above it is an area
// of its own (F6, Ctrl+L).
QWidget* MainWindow::SideTabFocus(QWidget* tab) const { return tab->isAncestorOf(title_list_) ? title_list_ : tab; }

// Toolbar, page, side panel (its tabs, its field, its list) and round again;
// in the page, Tab walks its links before it leaves.
void MainWindow::SetTabOrder() {
  auto* toolBar = findChild<QToolBar*>();
  QList<QWidget*> order;
  for (QAction* action : toolBar->actions())
    if (QWidget* button = toolBar->widgetForAction(action); qobject_cast<QToolButton*>(button)) {
      button->setFocusPolicy(Qt::TabFocus);
      order << button;
    }
  // The arrows that scroll a tab bar are no stops: the arrow keys move along the tabs.
  for (QTabBar* tabs : {view_mode_tabs_, list_pages_->tabBar(), list_tabs_})
    for (QToolButton* arrow : tabs->findChildren<QToolButton*>()) arrow->setFocusPolicy(Qt::NoFocus);
  // Tab leaves the word list and the markup view instead of moving in them.
  title_list_->setTabKeyNavigation(false);
  markup_view_->setTabChangesFocus(true);
  QWidget* page = article_view_->focusProxy() ? article_view_->focusProxy() : article_view_;
  order << page << markup_view_ << view_mode_tabs_ << list_pages_ << title_find_->Field() << title_list_ << list_tabs_
        << history_list_ << outline_ << search_panel_->Field() << search_panel_->Results();
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

}  // namespace kalvoro
