// MainWindow: the main window. It shows one article at a time in the article
// view, keeps the back and forward lists and the history, the word list,
// bookmarks, font size, find and copy, and owns the settings store's values.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/addresses.h"
#include "shell/bookmark_list.h"
#include "shell/colour_mode.h"
#include "shell/navigation_history.h"
#include "shell/reading_places.h"

class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QTabBar;
class QTabWidget;
class QVBoxLayout;
class QToolButton;

namespace kalvoro {

namespace search {
struct MarkedStem;
}

class ArticleView;
class FindDialog;
class OutlinePanel;
class FoundWords;
class SearchPanel;
class SyncCommands;
class ProgramFolder;
class SettingsStore;
class AboutWindow;
class WordListModel;
class WordListView;

// The command table.
struct MainCommands {
  QAction* Home;
  QAction* bBack;
  QAction* bNext;
  QAction* Refresh;
  QAction* ActFind;
  QAction* ActCopy;
  QAction* FontPlus;
  QAction* FontMinus;
  QAction* Preview;
  QAction* Print;
  QAction* Update;
  QAction* AddBookmark;
  QAction* DelBookmark;
  QAction* NightMode;
  QAction* RandomArticle;
  QAction* NormalZoom;
};

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // Reads the settings store and opens the first page (FormCreate).
  MainWindow(ProgramFolder& data, SettingsStore& store, AboutWindow& about, ProgramAddresses addresses);
  ~MainWindow() override;

  // --- Opening pages ---
  // Where an opening shows the page: at its top (or its anchor), or where the
  // reader left it last time.
  enum class ArticlePlace { kTop, kWhereLeft };
  // Opens the page of a title that may carry a "#s" anchor. Throws Error when
  // the page file cannot be made; nothing is recorded then.
  void OpenArticle(const std::string& title, ArticlePlace place = ArticlePlace::kTop);
  void OpenStartPage();
  // Renders the title's page and writes it to path, byte for byte.
  void MakePage(const std::string& title, const std::string& path);
  void RebuildCurrentPage();
  const std::string& CurrentTitle() const { return nav_.CurrentTitle(); }
  const NavigationHistory& Navigation() const { return nav_; }

  // --- Commands and event handlers ---
  void GoBack(const std::string& title);
  void GoForward(const std::string& title);
  void CheckButtons();
  void HTMLViewerHotSpotClick(const QString& target);
  void HTMLViewerHotSpotCovered(const QString& target);
  void RefreshArticle();
  void GoHome();
  // Opens a uniformly chosen ordinary article.
  void OpenRandomArticle();
  void FindDialogFind();
  void ShowViewMode(int tab);
  void ShowListTab(int tab);
  void ChangeFontSize(int step);
  void ApplySettings();
  void FillBookmarksMenu();
  void AddCurrentBookmark();
  void DeleteCurrentBookmark();
  void OpenBookmark(const std::string& title);
  void ShowOptions();
  // The article view's zoom in percent, kept in the settings.
  void SetZoom(int percent);
  int Zoom() const { return zoom_; }
  // Opens an article found by the search with the found words marked.
  void OpenFound(const std::string& title, const std::vector<search::MarkedStem>& marked);
  // F3: the next marked word of the found article.
  void NextFoundWord();
  // Switches the window and the pages to night or day colours; the shown
  // article stays where it was.
  void SetNightMode(bool night);

  // --- Parts, for the program's own wiring and for tests ---
  const MainCommands& Commands() const { return commands_; }
  ArticleView* HTMLViewer() const { return htmlViewer_; }
  QPlainTextEdit* MemoWiki() const { return memoWiki_; }
  WordListView* TitleList() const { return title_list_; }
  WordListModel* WordList() const { return wordList_; }
  QTabBar* ViewModeTabs() const { return view_mode_tabs_; }
  QTabBar* ListTabs() const { return list_tabs_; }
  QTabWidget* PageControl() const { return pageControl_; }
  QListWidget* listHistory() const { return listHistory_; }
  OutlinePanel* Outline() const { return outline_; }
  QLabel* StatusText() const { return status_text_; }
  QProgressBar* StatusProgress() const { return status_progress_; }
  QMenu* pmBack() const { return pmBack_; }
  QMenu* pmNext() const { return pmNext_; }
  QMenu* miBookmarks() const { return bookmarks_menu_; }
  QAction* AddBmk() const { return addBmk_; }
  QAction* DelBmk() const { return delBmk_; }
  QAction* mnBMBeg() const { return mnBMBeg_; }
  FindDialog* FindDialogWindow() const { return findDialog_; }
  SyncCommands* Sync() const { return sync_; }
  SearchPanel* Search() const { return searchPanel_; }
  const BookmarkList& Bookmarks() const { return bookmarks_; }

 signals:
  // The window closed for good: the program ends.
  void Closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildLayout();
  void BuildCommands();
  void BuildMenus();
  void BuildToolBar(QWidget* parent, QVBoxLayout* layout);
  void BuildSearch();
  void LoadSettings();
  void SaveSettings();
  ColourMode CurrentColourMode() const;
  // Makes the first style sheet of a night start, and shows the kept mode.
  void LoadColourMode();
  void ShowColourMode(ColourMode mode);
  void LoadReadingState();
  void SaveReadingState();
  // Keeps where the reader left the shown article.
  void RememberPlace();
  void OpenFirstPage();
  void ShowPageFile(const std::string& path, const std::string& anchor, int offset);
  void FillMemoWiki(const std::string& title);
  void FillHistory();
  void FillJumpMenu(QMenu* menu, const std::deque<std::string>& titles, void (MainWindow::*handler)(const std::string&));
  void SetViewerFocus();
  void SetListFont(const QFont& font);
  void OpenAddress(const std::string& address);
  // Runs a command; a failure is shown in an error box and the program goes on.
  void Run(const std::function<void()>& command);

  ProgramFolder& data_;
  SettingsStore& store_;
  AboutWindow& about_;
  ProgramAddresses addresses_;
  NavigationHistory nav_;
  BookmarkList bookmarks_;
  ReadingPlaces places_;
  int zoom_ = 100;
  MainCommands commands_{};

  ArticleView* htmlViewer_ = nullptr;
  QPlainTextEdit* memoWiki_ = nullptr;
  QTabBar* view_mode_tabs_ = nullptr;
  QTabWidget* pageControl_ = nullptr;
  WordListModel* wordList_ = nullptr;
  WordListView* title_list_ = nullptr;
  QTabBar* list_tabs_ = nullptr;
  QListWidget* listHistory_ = nullptr;
  OutlinePanel* outline_ = nullptr;
  QLabel* status_text_ = nullptr;
  QProgressBar* status_progress_ = nullptr;
  QToolButton* backButton_ = nullptr;
  QToolButton* nextButton_ = nullptr;
  QMenu* pmBack_ = nullptr;
  QMenu* pmNext_ = nullptr;
  QMenu* bookmarks_menu_ = nullptr;
  QMenu* contextMenu_ = nullptr;
  QAction* addBmk_ = nullptr;
  QAction* delBmk_ = nullptr;
  QAction* mnBMBeg_ = nullptr;
  FindDialog* findDialog_ = nullptr;
  // Synchronization, refresh from the server, connection settings, update checks.
  SyncCommands* sync_ = nullptr;
  SearchPanel* searchPanel_ = nullptr;
  std::unique_ptr<FoundWords> foundWords_;
  bool shown_ = false;
  // The colours shown now: the word list picks readable night colours from it.
  ColourMode colour_mode_ = ColourMode::kDay;
};

}  // namespace kalvoro
