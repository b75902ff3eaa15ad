/*
 * Builds the main window, with the article or its markup on the left, the side tabs on the right
 * and the status line below, and moves the user's settings between the store and these widgets.
 * The constructor makes the widgets first, then loads the settings and opens the first page, since
 * later steps use what earlier ones made. Signals of the widgets lead to the window's methods, and
 * work that may throw goes through Run, which turns an exception into an error box. Closing saves
 * the settings and then emits Closed.
 */
#include "shell/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "shell/about_window.h"
#include "shell/article_view.h"
#include "shell/colour_box.h"
#include "text/cp1251_literal.h"
#include "store/program_folder.h"
#include "text/error.h"
#include "shell/find_dialog.h"
#include "shell/focus_areas.h"
#include "shell/found_words.h"
#include "shell/first_page.h"
#include "shell/messages.h"
#include "shell/outline_panel.h"
#include "shell/page_zoom.h"
#include "shell/qt_text.h"
#include "shell/settings_store.h"
#include "shell/stored_values.h"
#include "shell/sync/sync_commands.h"
#include "shell/sync/sync_window.h"
#include "shell/window_colours.h"
#include "shell/word_list_model.h"
#include "shell/word_list_view.h"
#include "version/program_version.h"

namespace kalvoro {

using namespace literals;

namespace {

// LoadSettings and SaveSettings share these names; after a change to one, the value a user already
// has under the old name is no longer found.
constexpr const char* kWordListFont = "cxGrid1.Font";
constexpr const char* kHistoryFont = "listHistory.Font";
constexpr const char* kPlacement = "TfrmMain.Placement";
constexpr const char* kHistoryList = "listHistory.Items";
constexpr const char* kBookmarkList = "listBookmarks.Strings";
constexpr int kHistoryRowHeight = 19;

// A size in pixels does not follow the screen's dots per inch, as a size in points would.
QFont ArialPixels(int pixels) {
  QFont font("Arial");
  font.setPixelSize(pixels);
  return font;
}

QString CacheFolderOf(ProgramFolder& data) { return QString::fromStdString(data.CacheFolder()); }

}  // namespace

// BuildLayout must come before ReadInBackground, because it creates word_list_. LoadSettings must
// come before OpenFirstPage, which chooses the page with the help of the history just loaded.
MainWindow::MainWindow(ProgramFolder& data, SettingsStore& store, AboutWindow& about, ProgramAddresses addresses,
                       std::string programs_folder, const ProgramPlace& place)
    : data_(data),
      store_(store),
      about_(about),
      addresses_(std::move(addresses)),
      programs_folder_(std::move(programs_folder)) {
  setWindowTitle(ToQ("Энциклопедия \"Kalvoro\""_cp) + " " + kProgramVersion);
  BuildCommands();
  BuildLayout();
  // Read on the other core while the window is made and its first page drawn
  // (on a large encyclopedia both take about as long): the page does not wait
  // for the list, which fills when its read ends.
  word_list_->ReadInBackground();
  BuildSearch();
  FitListPanel();
  BuildMenus();
  BuildKeyboard();
  NameControls();
  article_view_->setFocus();
  list_pages_->setCurrentIndex(0);
  LoadSettings();
  OpenFirstPage();
  // Taking over the list goes through Run, so that an exception ends in an error box and does not
  // leave a slot, which Qt does not support.
  connect(word_list_, &WordListModel::BackgroundReadEnded, this,
          [this] { Run([this] { word_list_->TakeBackgroundRead(); }); });
  sync_ = new SyncCommands(data_, store_, this, [this] { FollowStore(); }, std::make_unique<KeychainSecretStore>(),
                           place);
  connect(&sync_->Window(), &SyncWindow::ChangesRequested, this, &MainWindow::ShowWhatsNew);
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildLayout() {
  resize(928, 588);
  // The window is resized first because rect() must already have the new size. On a free area of
  // 1920 by 1080 at the origin the centres are (959, 539) and (463, 293), so the window moves to
  // (496, 246). A placement restored by LoadSettings replaces this one.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  // Left: toolbar, article view (markup view in its place), view tabs.
  auto* left = new QWidget(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->setSpacing(0);
  BuildToolBar(left, leftLayout);
  article_view_ = new ArticleView(CacheFolderOf(data_), left);
  markup_view_ = new QPlainTextEdit(left);
  markup_view_->setReadOnly(true);
  markup_view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont memoFont("MS Sans Serif");
  memoFont.setPixelSize(17);
  markup_view_->setFont(memoFont);
  markup_view_->hide();
  view_mode_tabs_ = new QTabBar(left);
  view_mode_tabs_->setShape(QTabBar::RoundedSouth);
  view_mode_tabs_->addTab(ToQ("Обычный вид"_cp));
  view_mode_tabs_->addTab(ToQ("Разметка"_cp));
  // Both views sit in the same layout with the same stretch; a hidden widget takes no room, so the
  // visible one fills the place. ShowViewMode keeps just one of them visible.
  leftLayout->addWidget(article_view_, 1);
  leftLayout->addWidget(markup_view_, 1);
  leftLayout->addWidget(view_mode_tabs_);

  // Right: word list and history.
  list_pages_ = new QTabWidget(this);
  auto* wordPage = new QWidget(list_pages_);
  auto* wordLayout = new QVBoxLayout(wordPage);
  wordLayout->setContentsMargins(0, 0, 0, 0);
  wordLayout->setSpacing(0);
  word_list_ = new WordListModel(
      data_,
      [this](bool redirect) {
        // The colour is read from the store at each call, so a newly chosen one needs no reset
        // here. Night mode derives its own shade from that choice.
        const QColor chosen = ColourFromNumber(ReadColour(store_, redirect ? kRedirectColor : kLinkColor));
        return colour_mode_ == ColourMode::kNight ? NightListColour(chosen, redirect) : chosen;
      },
      this);
  title_list_ = new WordListView(word_list_, wordPage);
  title_list_->setFont(ArialPixels(17));
  title_list_->setToolTip(ToQ("Для быстрого поиска\nщелкните по словнику\nи наберите первые буквы\nискомого слова."_cp));
  list_tabs_ = new QTabBar(wordPage);
  list_tabs_->setShape(QTabBar::RoundedSouth);
  list_tabs_->addTab(ToQ("По алфавиту"_cp));
  list_tabs_->addTab(ToQ("По времени изменения"_cp));
  wordLayout->addWidget(BuildTitleFind(wordPage));
  wordLayout->addWidget(title_list_, 1);
  wordLayout->addWidget(list_tabs_);
  history_list_ = new QListWidget(list_pages_);
  history_list_->setUniformItemSizes(true);
  // SetListFont touches both title_list_ and history_list_, so it can't be called before both
  // exist.
  SetListFont(ArialPixels(17));
  list_pages_->addTab(wordPage, ToQ("Словник"_cp));
  list_pages_->addTab(history_list_, ToQ("История"_cp));
  outline_ = new OutlinePanel(article_view_, list_pages_);
  outline_->setFont(ArialPixels(15));
  list_pages_->addTab(outline_, ToQ("Содержание статьи"_cp));

  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setHandleWidth(9);
  splitter_->addWidget(left);
  splitter_->addWidget(list_pages_);
  // Extra width from enlarging the window goes to the article side; the list panel keeps its
  // width.
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 0);

  // Bottom: the status line.
  auto* status = new QWidget(this);
  status->setFixedHeight(22);
  auto* statusLayout = new QHBoxLayout(status);
  statusLayout->setContentsMargins(2, 0, 2, 0);
  status_text_ = new QLabel(status);
  found_position_ = new QLabel(status);
  found_position_->setObjectName("foundPosition");
  found_position_->hide();
  status_progress_ = new QProgressBar(status);
  status_progress_->setFixedWidth(196);
  status_progress_->setRange(0, 100);
  status_progress_->hide();
  statusLayout->addWidget(status_text_, 1);
  statusLayout->addWidget(found_position_);
  statusLayout->addWidget(status_progress_);

  auto* central = new QWidget(this);
  auto* centralLayout = new QVBoxLayout(central);
  centralLayout->setContentsMargins(0, 0, 0, 0);
  centralLayout->setSpacing(0);
  centralLayout->addWidget(splitter_, 1);
  centralLayout->addWidget(status);
  setCentralWidget(central);

  // The tabs were added before these connections. The first addTab changes the current index, and
  // that signal would otherwise run ShowViewMode and ShowListTab in the middle of building.
  connect(view_mode_tabs_, &QTabBar::currentChanged, this, &MainWindow::ShowViewMode);
  connect(list_tabs_, &QTabBar::currentChanged, this, &MainWindow::ShowListTab);
  connect(title_list_, &WordListView::OpenRequested, this, [this](const std::string& title) { Run([&] { OpenArticle(title); }); });
  // The text of a history row is itself the title to open. Unlike a choice in the word list, this
  // passes kWhereLeft.
  connect(history_list_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { Run([&] { OpenArticle(FromQ(item->text()), ArticlePlace::kWhereLeft); }); });
  connect(article_view_, &ArticleView::LinkClicked, this, &MainWindow::OpenLink);
  connect(article_view_, &ArticleView::LinkHovered, this, &MainWindow::ShowLinkTarget);
  connect(article_view_, &ArticleView::ZoomWheel, this, [this](int direction) { SetZoom(ZoomStep(zoom_, direction)); });
  // HTMLViewerProgress: shown at the start of a load, hidden at its end.
  connect(article_view_, &QWebEngineView::loadStarted, this, [this] {
    status_progress_->setValue(0);
    status_progress_->show();
    // repaint draws the bar at once, where update would wait for the event loop.
    status_progress_->repaint();
  });
  connect(article_view_, &QWebEngineView::loadProgress, this, [this](int percent) {
    status_progress_->setValue(percent);
    status_progress_->repaint();
  });
  // The signal's success flag is not taken, so the bar is hidden after a failed load too.
  connect(article_view_, &QWebEngineView::loadFinished, this, [this] {
    status_progress_->hide();
    commands_.copy->setEnabled(article_view_->hasSelection());
  });
  // ActCopyUpdate: Copy is offered exactly while the view has a selection.
  connect(article_view_, &QWebEngineView::selectionChanged, this,
          [this] { commands_.copy->setEnabled(article_view_->hasSelection()); });
}

// The list panel is 357 pixels wide, or as wide as its tab bar asks: every
// tab caption reads in full at the default width, none scrolls out of sight.
void MainWindow::FitListPanel() {
  // A tab bar asking for 400 gives a panel of 404, and a window 928 wide with a handle of 9 leaves
  // 515 for the article. One asking for 300 gives the minimum of 357 and leaves 562. Tabs added
  // after this call are not counted.
  const int panel = std::max(357, list_pages_->tabBar()->sizeHint().width() + 4);
  splitter_->setSizes({width() - splitter_->handleWidth() - panel, panel});
}

void MainWindow::SetListFont(const QFont& font) {
  title_list_->setFont(font);
  title_list_->ApplyFont();
  history_list_->setFont(font);
  // A font 20 pixels high gives rows of 22; one of 15 would give 17, so the minimum of 19 holds.
  // Only rows already in the list get the height here.
  const int rowHeight = std::max(kHistoryRowHeight, QFontMetrics(font).height() + 2);
  for (int i = 0; i < history_list_->count(); ++i) history_list_->item(i)->setSizeHint(QSize(0, rowHeight));
}

void MainWindow::LoadSettings() {
  store_.Load();
  QFont font;
  // A missing value, or one that fromString rejects, leaves the font set by BuildLayout.
  if (const auto stored = store_.ReadProperty(kWordListFont); stored && font.fromString(*stored)) SetListFont(font);
  // SetListFont above also sets the history's font, so the history's own font has to be applied
  // second or it would be overwritten.
  if (const auto stored = store_.ReadProperty(kHistoryFont); stored && font.fromString(*stored)) {
    history_list_->setFont(font);
  }
  LoadColourMode();
  LoadReadingState();
  if (const auto stored = store_.ReadList(kBookmarkList)) bookmarks_.Assign(*stored);
  if (const auto stored = store_.ReadList(kHistoryList)) nav_.SetHistory({stored->begin(), stored->end()});
  // The geometry is binary and is kept as Base64 text, the reverse of what SaveSettings writes.
  // restoreGeometry refuses malformed data, and the window then stays centred.
  if (const auto stored = store_.ReadProperty(kPlacement)) restoreGeometry(QByteArray::fromBase64(stored->toLatin1()));
  FillHistory();
}

void MainWindow::SaveSettings() {
  store_.WriteProperty(kWordListFont, title_list_->font().toString());
  store_.WriteProperty(kHistoryFont, history_list_->font().toString());
  store_.WriteList(kBookmarkList, bookmarks_.Titles());
  store_.WriteList(kHistoryList, {nav_.History().begin(), nav_.History().end()});
  store_.WriteProperty(kPlacement, QString::fromLatin1(saveGeometry().toBase64()));
  SaveReadingState();
  // Save follows all the writes, those of SaveReadingState included.
  store_.Save();
}

void MainWindow::OpenFirstPage() {
  const std::string first = ChooseFirstPage(store_.ReadValue(kRestorePage), nav_.History());
  // Opening goes through Run, so a first page that fails to open gives an error box and the
  // constructor still finishes.
  Run([&] {
    if (first == StartPageTitle)
      OpenStartPage();
    else
      OpenArticle(first, ArticlePlace::kWhereLeft);
  });
}

// First shown: the word list takes its colours and font; the article view is
// shown and the markup view hidden, as the view tabs start on "Обычный вид".
void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Show events come again, for example when the window returns from being minimized; without this
  // guard each would throw the reader back from the markup to the page.
  if (shown_) return;
  shown_ = true;
  ApplySettings();
  view_mode_tabs_->setCurrentIndex(0);
  // Called directly because setCurrentIndex emits nothing when tab 0 is already current.
  ShowViewMode(0);
}

void MainWindow::ApplySettings() {
  title_list_->ApplyFont();
  // A scroll area draws its rows on the viewport, so that is the widget to update.
  title_list_->viewport()->update();
}

// A refused confirmation keeps the window open and saves nothing. Closed is what ends the program:
// main turns off quitting on the last closed window and connects this signal to quit.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (ReadFlag(store_, kMesQuit) && !Confirm(this, std::string("Вы действительно хотите выйти?"_cp))) {
    event->ignore();
    return;
  }
  SaveSettings();
  event->accept();
  emit Closed();
}

// Whatever the command had left to do after the throw is skipped, and the caller isn't told. Only
// exceptions derived from std::exception are caught.
void MainWindow::Run(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    ShowError(this, error.what());
  }
}

void MainWindow::ShowViewMode(int tab) {
  article_view_->setVisible(tab == 0);
  markup_view_->setVisible(tab != 0);
  markup_view_->setEnabled(tab != 0);
  // The focus is set last because SetViewerFocus picks the view by its visibility.
  SetViewerFocus();
}

void MainWindow::SetViewerFocus() {
  // Until the window is shown its children do not count as visible either, so there is no view to
  // pick.
  if (!isVisible()) return;
  if (article_view_->isVisible())
    article_view_->setFocus();
  else if (markup_view_->isVisible())
    markup_view_->setFocus();
}

void MainWindow::ShowListTab(int tab) {
  Run([&] {
    word_list_->SetOrder(tab == 0 ? WordListModel::kByTitle : WordListModel::kByTimeDesc);
    // The new order puts another title at the top, so the selection moves to row 0. An empty list
    // has no such row and is left without this step.
    if (word_list_->rowCount() > 0) title_list_->setCurrentIndex(word_list_->index(0, 0));
    title_list_->scrollToTop();
  });
}

}  // namespace kalvoro
