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
#include "shell/main_window.h"
#include "shell/messages.h"
#include "shell/page_zoom.h"
#include "shell/print/print_commands.h"
#include "shell/qt_text.h"
#include "shell/sync/sync_commands.h"

namespace kalvoro {

using namespace literals;

namespace {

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

}  // namespace

void MainWindow::BuildCommands() {
  commands_.Home = MakeCommand(this, "Содержание"_cp, "Открыть начальную страницу"_cp);
  commands_.Home->setIcon(CommandIcon("go-home"));
  commands_.bBack = MakeCommand(this, "Назад"_cp, "Предыдущая статья"_cp);
  commands_.bBack->setIcon(CommandIcon("go-previous"));
  commands_.bNext = MakeCommand(this, "Вперед"_cp, "Следующая статья"_cp);
  commands_.bNext->setIcon(CommandIcon("go-next"));
  commands_.Refresh = MakeCommand(this, "Обновить страницу"_cp, "Повторить загрузку данной статьи из Интернета"_cp,
                                  {QKeySequence(Qt::Key_F5)});
  commands_.Refresh->setIcon(CommandIcon("view-refresh"));
  // "Ctrl+А" is the Cyrillic letter on the key of F.
  commands_.ActFind = MakeCommand(this, "Поиск"_cp, "Поиск"_cp,
                                  {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::Key(0x0410))});
  commands_.ActFind->setIcon(CommandIcon("edit-find"));
  commands_.ActCopy = MakeCommand(this, "Копировать"_cp, "Копировать"_cp,
                                  {QKeySequence(Qt::CTRL | Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_C)});
  commands_.ActCopy->setIcon(CommandIcon("edit-copy"));
  commands_.ActCopy->setEnabled(false);
  commands_.FontPlus = MakeCommand(this, "Увеличить шрифт"_cp, {},
                                   {QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)});
  commands_.FontMinus = MakeCommand(this, "Уменьшить шрифт"_cp, {},
                                    {QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)});
  commands_.Preview = MakeCommand(this, "Предварительный просмотр..."_cp, "Предварительный просмотр"_cp);
  commands_.Preview->setIcon(CommandIcon("document-print-preview"));
  commands_.Print = MakeCommand(this, "Печать..."_cp, "Печать"_cp);
  commands_.Print->setIcon(CommandIcon("document-print"));
  // The first letter of this caption is the Latin C.
  commands_.Update = MakeCommand(this, "Cинхронизировать энциклопедию..."_cp, "Обновление энциклопедии"_cp,
                                 {QKeySequence(Qt::CTRL | Qt::Key_F5)});
  commands_.Update->setIcon(CommandIcon("network-transmit-receive"));
  commands_.AddBookmark = MakeCommand(this, "Добавить закладку"_cp, {}, {QKeySequence(Qt::CTRL | Qt::Key_D)});
  commands_.DelBookmark = MakeCommand(this, "Удалить закладку"_cp, {});
  commands_.NightMode = MakeCommand(this, "Ночной режим"_cp, {}, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)});
  commands_.NightMode->setCheckable(true);
  commands_.RandomArticle = MakeCommand(this, "Случайная статья"_cp, "Открыть случайную статью"_cp,
                                        {QKeySequence(Qt::CTRL | Qt::Key_R)});
  commands_.RandomArticle->setIcon(CommandIcon("media-playlist-shuffle"));
  // Ctrl+mouse wheel zooms the page; this returns it to its normal size.
  commands_.NormalZoom = MakeCommand(this, "Обычный масштаб"_cp, {}, {QKeySequence(Qt::CTRL | Qt::Key_0)});
  // The Ctrl+D shortcut works while the menu entry is hidden, so the command
  // belongs to the window and the menu shows an entry that runs it.
  addAction(commands_.AddBookmark);
  addActions({commands_.Refresh, commands_.ActFind, commands_.ActCopy, commands_.FontPlus, commands_.FontMinus,
              commands_.Update, commands_.NightMode, commands_.RandomArticle,
              commands_.NormalZoom});

  connect(commands_.Home, &QAction::triggered, this, &MainWindow::GoHome);
  connect(commands_.RandomArticle, &QAction::triggered, this, &MainWindow::OpenRandomArticle);
  connect(commands_.NormalZoom, &QAction::triggered, this, [this] { SetZoom(kNormalZoom); });
  connect(commands_.Refresh, &QAction::triggered, this, &MainWindow::RefreshArticle);
  connect(commands_.ActFind, &QAction::triggered, this, [this] {
    findDialog_->show();
    findDialog_->raise();
    findDialog_->activateWindow();
  });
  connect(commands_.ActCopy, &QAction::triggered, this,
          [this] { htmlViewer_->page()->triggerAction(QWebEnginePage::Copy); });
  connect(commands_.FontPlus, &QAction::triggered, this, [this] { ChangeFontSize(+1); });
  connect(commands_.FontMinus, &QAction::triggered, this, [this] { ChangeFontSize(-1); });
  connect(commands_.Preview, &QAction::triggered, this,
          [this] { Run([&] { ShowPrintPreview(this, *htmlViewer_, CurrentTitle()); }); });
  connect(commands_.Print, &QAction::triggered, this,
          [this] { Run([&] { PrintArticle(this, *htmlViewer_, CurrentTitle()); }); });
  connect(commands_.Update, &QAction::triggered, this, [this] { sync_->UpdateExecute(); });
  connect(commands_.AddBookmark, &QAction::triggered, this, &MainWindow::AddCurrentBookmark);
  connect(commands_.DelBookmark, &QAction::triggered, this, &MainWindow::DeleteCurrentBookmark);
  connect(commands_.NightMode, &QAction::triggered, this, &MainWindow::SetNightMode);

  findDialog_ = new FindDialog(this);
  connect(findDialog_, &FindDialog::Find, this, &MainWindow::FindDialogFind);
}

void MainWindow::BuildToolBar(QWidget* parent, QVBoxLayout* layout) {
  auto* toolBar = new QToolBar(parent);
  toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  pmBack_ = new QMenu(this);
  pmNext_ = new QMenu(this);
  backButton_ = new QToolButton(toolBar);
  backButton_->setDefaultAction(commands_.bBack);
  backButton_->setMenu(pmBack_);
  backButton_->setPopupMode(QToolButton::InstantPopup);
  nextButton_ = new QToolButton(toolBar);
  nextButton_->setDefaultAction(commands_.bNext);
  nextButton_->setMenu(pmNext_);
  nextButton_->setPopupMode(QToolButton::InstantPopup);
  commands_.bBack->setEnabled(false);
  commands_.bNext->setEnabled(false);
  toolBar->addWidget(backButton_);
  toolBar->addWidget(nextButton_);
  toolBar->addAction(commands_.Home);
  toolBar->addAction(commands_.RandomArticle);
  toolBar->addSeparator();
  toolBar->addAction(commands_.ActCopy);
  toolBar->addAction(commands_.ActFind);
  toolBar->addSeparator();
  toolBar->addAction(commands_.Update);
  toolBar->addAction(commands_.Refresh);
  toolBar->addSeparator();
  toolBar->addAction(commands_.Preview);
  toolBar->addAction(commands_.Print);
  layout->addWidget(toolBar);
}

void MainWindow::BuildMenus() {
  contextMenu_ = new QMenu(this);
  contextMenu_->addAction(commands_.Home);
  contextMenu_->addSeparator();
  contextMenu_->addActions({commands_.ActFind, commands_.ActCopy});
  contextMenu_->addSeparator();
  contextMenu_->addActions({commands_.FontPlus, commands_.FontMinus, commands_.NormalZoom});
  contextMenu_->addSeparator();
  contextMenu_->addActions({commands_.Refresh, commands_.Update});
  contextMenu_->addSeparator();
  contextMenu_->addActions({commands_.Preview, commands_.Print});
  htmlViewer_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(htmlViewer_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { contextMenu_->popup(htmlViewer_->mapToGlobal(at)); });

  QMenu* encyclopedia = menuBar()->addMenu(ToQ("Энциклопедия"_cp));
  encyclopedia->addActions({commands_.Home, commands_.RandomArticle, commands_.Refresh});
  encyclopedia->addSeparator();
  encyclopedia->addActions({commands_.ActFind, commands_.ActCopy});
  encyclopedia->addSeparator();
  encyclopedia->addActions({commands_.FontPlus, commands_.FontMinus, commands_.NormalZoom});
  encyclopedia->addSeparator();
  encyclopedia->addActions({commands_.Preview, commands_.Print});
  encyclopedia->addSeparator();
  QMenu* exportMenu = encyclopedia->addMenu(ToQ("Экспорт"_cp));
  connect(exportMenu->addAction(ToQ("в HTML..."_cp)), &QAction::triggered, this, [this] {
    HtmlExportWindow form(data_, RenderSettings{.siteAddress = addresses_.siteAddress}, this);
    form.exec();
  });
  connect(exportMenu->addAction(ToQ("в формат vq (словарь Tolkar)..."_cp)), &QAction::triggered, this, [this] {
    LexiconExportWindow form(data_, RenderSettings{.siteAddress = addresses_.siteAddress}, this);
    form.exec();
  });
  connect(exportMenu->addAction(ToQ("В формат ZIM..."_cp)), &QAction::triggered, this, [this] {
    ZimExportWindow form(data_, RenderSettings{.siteAddress = addresses_.siteAddress}, this);
    form.exec();
  });
  encyclopedia->addSeparator();
  connect(encyclopedia->addAction(ToQ("Выход"_cp)), &QAction::triggered, this, &QWidget::close);

  bookmarks_menu_ = menuBar()->addMenu(ToQ("Закладки"_cp));
  addBmk_ = bookmarks_menu_->addAction(commands_.AddBookmark->text() + "\t" +
                                    commands_.AddBookmark->shortcut().toString(QKeySequence::NativeText));
  connect(addBmk_, &QAction::triggered, commands_.AddBookmark, &QAction::trigger);
  delBmk_ = bookmarks_menu_->addAction(commands_.DelBookmark->text());
  connect(delBmk_, &QAction::triggered, commands_.DelBookmark, &QAction::trigger);
  mnBMBeg_ = bookmarks_menu_->addSeparator();
  mnBMBeg_->setObjectName("mnBMBeg");
  connect(bookmarks_menu_, &QMenu::aboutToShow, this, &MainWindow::FillBookmarksMenu);

  QMenu* update = menuBar()->addMenu(ToQ("Обновление"_cp));
  update->addAction(commands_.Update);
  QAction* programUpdate = update->addAction(ToQ("Обновить программу..."_cp));
  connect(programUpdate, &QAction::triggered, this, [this] { sync_->N14Click(); });

  QMenu* options = menuBar()->addMenu(ToQ("Опции"_cp));
  connect(options->addAction(ToQ("Настройки программы..."_cp)), &QAction::triggered, this, &MainWindow::ShowOptions);
  QAction* connection = options->addAction(ToQ("Параметры соединения..."_cp));
  connect(connection, &QAction::triggered, this, [this] { sync_->ShowNetOptions(); });
  options->addSeparator();
  options->addAction(commands_.NightMode);

  QMenu* help = menuBar()->addMenu(ToQ("Помощь"_cp));
  const std::pair<std::string_view, std::string> links[] = {
      {"Официальный сайт"_cp, addresses_.siteAddress + "/"},
      {"Форум \"Kalvoro\""_cp, addresses_.forumAddress},
      {"ЖЖ-сообщество"_cp, addresses_.communityAddress},
      {"Написать автору..."_cp, "mailto:" + addresses_.authorMailAddress + "?subject=\"Kalvoro\""},
      {"Материальная поддержка"_cp, addresses_.siteAddress + "/donate.html"},
  };
  for (const auto& [caption, address] : links)
    connect(help->addAction(ToQ(caption)), &QAction::triggered, this, [this, address] { OpenAddress(address); });
  help->addSeparator();
  connect(help->addAction(ToQ("О программе..."_cp)), &QAction::triggered, this, [this] { about_.ShowAbout(this); });
}

}  // namespace kalvoro
