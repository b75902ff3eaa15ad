// The command table, toolbar, context menu and main menu of the main window.
#include <QDesktopServices>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/about_window.h"
#include "shell/article_view.h"
#include "shell/command_icons.h"
#include "text/cp1251_literal.h"
#include "shell/export/html_export_window.h"
#include "shell/export/lexicon_export_window.h"
#include "shell/export/zim_export_window.h"
#include "shell/find_dialog.h"
#include "shell/history_mouse_buttons.h"
#include "shell/main_window.h"
#include "shell/messages.h"
#include "shell/page_zoom.h"
#include "shell/print/print_commands.h"
#include "shell/qt_text.h"
#include "shell/sync/sync_commands.h"

namespace kalvoro {

using namespace literals;

namespace {

// The hint is stored twice on purpose: the tooltip may later gain the key names, while the status
// tip stays bare for ShowKeysInToolTip and for the spoken descriptions that NameControls sets.
// With an empty hint there is no status tip, and Qt shows the caption as the tooltip. The parent
// owns the action.
QAction* MakeCommand(QObject* parent, std::string_view caption, std::string_view hint,
                     const QList<QKeySequence>& shortcuts = {}) {
  auto* action = new QAction(ToQ(caption), parent);
  if (!hint.empty()) {
    action->setToolTip(ToQ(hint));
    action->setStatusTip(ToQ(hint));
  }
  action->setShortcuts(shortcuts);
  return action;
}

// The tooltip names the command's keys after its hint: "Предыдущая статья
// (Alt+Влево, Backspace)".
void ShowKeysInToolTip(QAction* action) {
  QStringList keys;
  for (const QKeySequence& key : action->shortcuts()) keys << key.toString(QKeySequence::NativeText);
  // The text is built from the status tip, not from the old tooltip, so a second call would not
  // append the keys twice. The action needs a hint and at least one shortcut, otherwise the text
  // before the brackets or inside them is empty.
  action->setToolTip(action->statusTip() + " (" + keys.join(", ") + ")");
}

}  // namespace

// Fills the command table, so it must run before BuildToolBar and BuildMenus, which put these
// actions on their widgets, and before ShowColourMode, which ticks night_mode. The handlers reach
// article_view_, sync_ and find_dialog_ through the window when a command is triggered, so those
// objects need not exist yet while the connections are made.
void MainWindow::BuildCommands() {
  commands_.home = MakeCommand(this, "Содержание"_cp, "Открыть начальную страницу"_cp);
  commands_.home->setIcon(CommandIcon("go-home"));
  // A click on their buttons shows the lists; the keys, the menu entries and
  // the mouse's side buttons go to the first entry of the list.
  commands_.back = MakeCommand(this, "Назад"_cp, "Предыдущая статья"_cp,
                               {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Backspace)});
  commands_.back->setIcon(CommandIcon("go-previous"));
  ShowKeysInToolTip(commands_.back);
  commands_.forward = MakeCommand(this, "Вперед"_cp, "Следующая статья"_cp, {QKeySequence(Qt::ALT | Qt::Key_Right)});
  commands_.forward->setIcon(CommandIcon("go-next"));
  ShowKeysInToolTip(commands_.forward);
  // Takes the two actions themselves, so it has to come after both are made.
  new HistoryMouseButtons(this, commands_.back, commands_.forward);
  commands_.refresh = MakeCommand(this, "Обновить страницу"_cp, "Повторить загрузку данной статьи из Интернета"_cp,
                                  {QKeySequence(Qt::Key_F5)});
  commands_.refresh->setIcon(CommandIcon("view-refresh"));
  // "Ctrl+А" is the Cyrillic letter on the key of F.
  commands_.find = MakeCommand(this, "Поиск"_cp, "Поиск"_cp,
                                  {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::Key(0x0410))});
  commands_.find->setIcon(CommandIcon("edit-find"));
  commands_.copy = MakeCommand(this, "Копировать"_cp, "Копировать"_cp,
                                  {QKeySequence(Qt::CTRL | Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_C)});
  commands_.copy->setIcon(CommandIcon("edit-copy"));
  // A disabled action ignores its shortcuts as well as clicks, so Ctrl+C and Ctrl+Insert do not
  // run this command until it is enabled.
  commands_.copy->setEnabled(false);
  // The keypad modifier ties the shortcut to the plus of the numeric pad; Ctrl with the plus of
  // the main key row does not match it. The same holds for the minus below.
  commands_.font_plus = MakeCommand(this, "Увеличить шрифт"_cp, {},
                                   {QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)});
  commands_.font_minus = MakeCommand(this, "Уменьшить шрифт"_cp, {},
                                    {QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)});
  commands_.preview = MakeCommand(this, "Предварительный просмотр..."_cp, "Предварительный просмотр"_cp);
  commands_.preview->setIcon(CommandIcon("document-print-preview"));
  commands_.print = MakeCommand(this, "Печать..."_cp, "Печать"_cp);
  commands_.print->setIcon(CommandIcon("document-print"));
  // The first letter of this caption is the Latin C.
  commands_.synchronize = MakeCommand(this, "Cинхронизировать энциклопедию..."_cp, "Обновление энциклопедии"_cp,
                                 {QKeySequence(Qt::CTRL | Qt::Key_F5)});
  commands_.synchronize->setIcon(CommandIcon("network-transmit-receive"));
  commands_.add_bookmark = MakeCommand(this, "Добавить закладку"_cp, {}, {QKeySequence(Qt::CTRL | Qt::Key_D)});
  commands_.delete_bookmark = MakeCommand(this, "Удалить закладку"_cp, {});
  commands_.night_mode = MakeCommand(this, "Ночной режим"_cp, {}, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)});
  commands_.night_mode->setCheckable(true);
  commands_.random_article = MakeCommand(this, "Случайная статья"_cp, "Открыть случайную статью"_cp,
                                        {QKeySequence(Qt::CTRL | Qt::Key_R)});
  commands_.random_article->setIcon(CommandIcon("media-playlist-shuffle"));
  // Ctrl+mouse wheel zooms the page; this returns it to its normal size.
  commands_.normal_zoom = MakeCommand(this, "Обычный масштаб"_cp, {}, {QKeySequence(Qt::CTRL | Qt::Key_0)});
  // The Ctrl+D shortcut works while the menu entry is hidden, so the command
  // belongs to the window and the menu shows an entry that runs it.
  addAction(commands_.add_bookmark);
  // A shortcut works only when its action belongs to a widget, so the commands with keys are added
  // to the window itself and do not depend on a toolbar or menu showing them. Home, preview, print
  // and delete_bookmark are left out because they have no keys; a new command with a shortcut
  // belongs in this list.
  addActions({commands_.back, commands_.forward, commands_.refresh, commands_.find, commands_.copy, commands_.font_plus, commands_.font_minus,
              commands_.synchronize, commands_.night_mode, commands_.random_article,
              commands_.normal_zoom});

  connect(commands_.home, &QAction::triggered, this, &MainWindow::GoHome);
  connect(commands_.back, &QAction::triggered, this, [this] {
    // With a back list of A, B this opens A; with an empty list it does nothing. The title is
    // copied first, so that GoBack does not work on a reference into the very list that going back
    // may change.
    if (!nav_.Back().empty()) GoBack(std::string(nav_.Back().front()));
  });
  connect(commands_.forward, &QAction::triggered, this, [this] {
    if (!nav_.Next().empty()) GoForward(std::string(nav_.Next().front()));
  });
  connect(commands_.random_article, &QAction::triggered, this, &MainWindow::OpenRandomArticle);
  connect(commands_.normal_zoom, &QAction::triggered, this, [this] { SetZoom(kNormalZoom); });
  connect(commands_.refresh, &QAction::triggered, this, &MainWindow::RefreshArticle);
  // show() does nothing for a dialog that is already open, so raise() and activateWindow() are
  // needed to bring it out from behind the window and give it the keyboard.
  connect(commands_.find, &QAction::triggered, this, [this] {
    find_dialog_->show();
    find_dialog_->raise();
    find_dialog_->activateWindow();
  });
  connect(commands_.copy, &QAction::triggered, this,
          [this] { article_view_->page()->triggerAction(QWebEnginePage::Copy); });
  connect(commands_.font_plus, &QAction::triggered, this, [this] { ChangeFontSize(+1); });
  connect(commands_.font_minus, &QAction::triggered, this, [this] { ChangeFontSize(-1); });
  // Run shows a failure of the preview in an error box, so that it does not escape from the signal
  // handler. Printing below is wrapped for the same reason.
  connect(commands_.preview, &QAction::triggered, this,
          [this] { Run([&] { ShowPrintPreview(this, *article_view_, CurrentTitle()); }); });
  connect(commands_.print, &QAction::triggered, this,
          [this] { Run([&] { PrintArticle(this, *article_view_, CurrentTitle()); }); });
  connect(commands_.synchronize, &QAction::triggered, this, [this] { sync_->OpenSyncWindow(); });
  connect(commands_.add_bookmark, &QAction::triggered, this, &MainWindow::AddCurrentBookmark);
  connect(commands_.delete_bookmark, &QAction::triggered, this, &MainWindow::DeleteCurrentBookmark);
  // Qt flips the tick before it sends triggered, so SetNightMode receives the wanted state: from
  // day colours it gets true. SetNightMode then sets the tick again from the stored mode, so a
  // failed style sheet puts it back. That setChecked call sends toggled, not triggered, and so
  // does not start the handler again.
  connect(commands_.night_mode, &QAction::triggered, this, &MainWindow::SetNightMode);

  find_dialog_ = new FindDialog(this);
  connect(find_dialog_, &FindDialog::Find, this, &MainWindow::FindInPage);
}

// Needs the command table filled, and must run before NameControls, which takes the first QToolBar
// it finds in the window and names its buttons.
void MainWindow::BuildToolBar(QWidget* parent, QVBoxLayout* layout) {
  auto* toolBar = new QToolBar(parent);
  toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  back_menu_ = new QMenu(this);
  next_menu_ = new QMenu(this);
  back_button_ = new QToolButton(toolBar);
  // The default action gives the button its icon, tooltip and enabled state. The instant popup
  // mode set below makes a click open the menu and not trigger the action.
  back_button_->setDefaultAction(commands_.back);
  back_button_->setMenu(back_menu_);
  back_button_->setPopupMode(QToolButton::InstantPopup);
  next_button_ = new QToolButton(toolBar);
  next_button_->setDefaultAction(commands_.forward);
  next_button_->setMenu(next_menu_);
  next_button_->setPopupMode(QToolButton::InstantPopup);
  // Turns off the button, the main menu entry and the keys together, since they share one action.
  commands_.back->setEnabled(false);
  commands_.forward->setEnabled(false);
  // addWidget wraps the button in an action of its own that lacks the command's caption, which is
  // why NameControls asks the button for its default action first.
  toolBar->addWidget(back_button_);
  toolBar->addWidget(next_button_);
  toolBar->addAction(commands_.home);
  toolBar->addAction(commands_.random_article);
  toolBar->addSeparator();
  toolBar->addAction(commands_.copy);
  toolBar->addAction(commands_.find);
  toolBar->addSeparator();
  toolBar->addAction(commands_.synchronize);
  toolBar->addAction(commands_.refresh);
  toolBar->addSeparator();
  toolBar->addAction(commands_.preview);
  toolBar->addAction(commands_.print);
  layout->addWidget(toolBar);
}

// Needs the command table and, unlike the command handlers, an article_view_ that already exists,
// because its signal is connected here. The menus hold the same actions as the toolbar, so enabled
// state and ticks stay in step without extra code.
void MainWindow::BuildMenus() {
  context_menu_ = new QMenu(this);
  context_menu_->addAction(commands_.home);
  context_menu_->addSeparator();
  context_menu_->addActions({commands_.find, commands_.copy});
  context_menu_->addSeparator();
  context_menu_->addActions({commands_.font_plus, commands_.font_minus, commands_.normal_zoom});
  context_menu_->addSeparator();
  context_menu_->addActions({commands_.refresh, commands_.synchronize});
  context_menu_->addSeparator();
  context_menu_->addActions({commands_.preview, commands_.print});
  // With this policy the view sends customContextMenuRequested and does not open a menu of its
  // own. The signal gives the point in the view's coordinates, while popup wants screen
  // coordinates, hence mapToGlobal.
  article_view_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(article_view_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { context_menu_->popup(article_view_->mapToGlobal(at)); });

  QMenu* encyclopedia = menuBar()->addMenu(ToQ("Энциклопедия"_cp));
  encyclopedia->addActions(
      {commands_.home, commands_.back, commands_.forward, commands_.random_article, commands_.refresh});
  encyclopedia->addSeparator();
  encyclopedia->addActions({commands_.find, commands_.copy});
  encyclopedia->addSeparator();
  encyclopedia->addActions({commands_.font_plus, commands_.font_minus, commands_.normal_zoom});
  encyclopedia->addSeparator();
  encyclopedia->addActions({commands_.preview, commands_.print});
  encyclopedia->addSeparator();
  QMenu* exportMenu = encyclopedia->addMenu(ToQ("Экспорт"_cp));
  // The export window lives on the stack: exec() returns only when it is closed, and it is
  // destroyed right after. Only the site address is set in RenderSettings; its other fields keep
  // their defaults. The two exports below also get the folder of the programs they run.
  connect(exportMenu->addAction(ToQ("в HTML..."_cp)), &QAction::triggered, this, [this] {
    HtmlExportWindow form(data_, RenderSettings{.site_address = addresses_.site_address}, this);
    form.exec();
  });
  connect(exportMenu->addAction(ToQ("в формат vq (словарь Tolkar)..."_cp)), &QAction::triggered, this, [this] {
    LexiconExportWindow form(data_, RenderSettings{.site_address = addresses_.site_address}, programs_folder_, this);
    form.exec();
  });
  connect(exportMenu->addAction(ToQ("в формат ZIM..."_cp)), &QAction::triggered, this, [this] {
    ZimExportWindow form(data_, RenderSettings{.site_address = addresses_.site_address}, programs_folder_, this);
    form.exec();
  });
  encyclopedia->addSeparator();
  // Leaving goes through close(), so closeEvent runs just as it does for the window's own close
  // button.
  connect(encyclopedia->addAction(ToQ("Выход"_cp)), &QAction::triggered, this, &QWidget::close);

  bookmarks_menu_ = menuBar()->addMenu(ToQ("Закладки"_cp));
  // Text after the tab is drawn in the menu's shortcut column, as in "Добавить закладку", tab,
  // "Ctrl+D". It is only a label: a real shortcut on this entry would be a second owner of Ctrl+D,
  // and Qt runs neither action when a key is ambiguous.
  add_bookmark_action_ = bookmarks_menu_->addAction(commands_.add_bookmark->text() + "\t" +
                                    commands_.add_bookmark->shortcut().toString(QKeySequence::NativeText));
  connect(add_bookmark_action_, &QAction::triggered, commands_.add_bookmark, &QAction::trigger);
  delete_bookmark_action_ = bookmarks_menu_->addAction(commands_.delete_bookmark->text());
  connect(delete_bookmark_action_, &QAction::triggered, commands_.delete_bookmark, &QAction::trigger);
  bookmarks_start_ = bookmarks_menu_->addSeparator();
  bookmarks_start_->setObjectName("mnBMBeg");
  // The signal comes before each opening, so the menu is brought up to date then and need not
  // follow every bookmark change.
  connect(bookmarks_menu_, &QMenu::aboutToShow, this, &MainWindow::FillBookmarksMenu);

  QMenu* update = menuBar()->addMenu(ToQ("Обновление"_cp));
  update->addAction(commands_.synchronize);
  QAction* programUpdate = update->addAction(ToQ("Обновить программу..."_cp));
  connect(programUpdate, &QAction::triggered, this, [this] { sync_->CheckProgramUpdate(); });

  QMenu* options = menuBar()->addMenu(ToQ("Опции"_cp));
  connect(options->addAction(ToQ("Настройки программы..."_cp)), &QAction::triggered, this, &MainWindow::ShowOptions);
  QAction* connection = options->addAction(ToQ("Параметры соединения..."_cp));
  connect(connection, &QAction::triggered, this, [this] { sync_->ShowNetOptions(); });
  options->addSeparator();
  options->addAction(commands_.night_mode);

  QMenu* help = menuBar()->addMenu(ToQ("Помощь"_cp));
  // The site address must not end with a slash, because one is added here: "X" gives "X/" and
  // "X/donate.html".
  const std::pair<std::string_view, std::string> links[] = {
      {"Официальный сайт"_cp, addresses_.site_address + "/"},
      {"Форум \"Kalvoro\""_cp, addresses_.forum_address},
      {"ЖЖ-сообщество"_cp, addresses_.community_address},
      {"Написать автору..."_cp, "mailto:" + addresses_.author_mail_address + "?subject=\"Kalvoro\""},
      {"Материальная поддержка"_cp, addresses_.site_address + "/donate.html"},
  };
  // The address is captured by value because the links array is gone once this method returns,
  // while the handler lives as long as the menu entry.
  for (const auto& [caption, address] : links)
    connect(help->addAction(ToQ(caption)), &QAction::triggered, this, [this, address] { OpenAddress(address); });
  help->addSeparator();
  connect(help->addAction(ToQ("О программе..."_cp)), &QAction::triggered, this, [this] { about_.ShowAbout(this); });
}

}  // namespace kalvoro
