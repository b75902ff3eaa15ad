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
#include "shell/program_place.h"
#include "shell/reading_places.h"

class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QSplitter;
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
class FocusAreas;
class OutlinePanel;
class FoundWords;
class SearchPanel;
class SyncCommands;
class TitleFindField;
class WhatsNewWindow;
class ProgramFolder;
class SettingsStore;
class AboutWindow;
class WordListModel;
class WordListView;

// The command table.
struct MainCommands {
  QAction* home;
  QAction* back;
  QAction* forward;
  QAction* refresh;
  QAction* find;
  QAction* copy;
  QAction* font_plus;
  QAction* font_minus;
  QAction* preview;
  QAction* print;
  QAction* synchronize;
  QAction* add_bookmark;
  QAction* delete_bookmark;
  QAction* night_mode;
  QAction* random_article;
  QAction* normal_zoom;
  QAction* search_text;
  QAction* next_found;
};

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // Reads the settings store and opens the first page. `programs_folder`:
  // the folder of the running program, where the programs the exports run
  // lie (UTF-8, ending with '/'). `place`: where the program lies beside the
  // encyclopedia folder (by default in it, portable).
  MainWindow(ProgramFolder& data, SettingsStore& store, AboutWindow& about, ProgramAddresses addresses,
             std::string programs_folder, const ProgramPlace& place = {});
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
  // After the store changed (a synchronization, a refresh): the word list
  // reads its rows again and the shown page is rebuilt.
  void FollowStore();
  const std::string& CurrentTitle() const { return nav_.CurrentTitle(); }
  const NavigationHistory& Navigation() const { return nav_; }

  // --- Commands and event handlers ---
  void GoBack(const std::string& title);
  void GoForward(const std::string& title);
  void CheckButtons();
  void OpenLink(const QString& target);
  void ShowLinkTarget(const QString& target);
  void RefreshArticle();
  void GoHome();
  // Opens a uniformly chosen ordinary article.
  void OpenRandomArticle();
  void FindInPage();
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
  ArticleView* Viewer() const { return article_view_; }
  QPlainTextEdit* MarkupView() const { return markup_view_; }
  WordListView* TitleList() const { return title_list_; }
  WordListModel* WordList() const { return word_list_; }
  QTabBar* ViewModeTabs() const { return view_mode_tabs_; }
  QTabBar* ListTabs() const { return list_tabs_; }
  QTabWidget* ListPages() const { return list_pages_; }
  QListWidget* HistoryList() const { return history_list_; }
  OutlinePanel* Outline() const { return outline_; }
  QLabel* StatusText() const { return status_text_; }
  QProgressBar* StatusProgress() const { return status_progress_; }
  QMenu* BackMenu() const { return back_menu_; }
  QMenu* NextMenu() const { return next_menu_; }
  QMenu* BookmarksMenu() const { return bookmarks_menu_; }
  QAction* AddBookmarkAction() const { return add_bookmark_action_; }
  QAction* DeleteBookmarkAction() const { return delete_bookmark_action_; }
  QAction* BookmarksStart() const { return bookmarks_start_; }
  FindDialog* FindDialogWindow() const { return find_dialog_; }
  SyncCommands* Sync() const { return sync_; }
  SearchPanel* Search() const { return search_panel_; }
  TitleFindField* TitleFind() const { return title_find_; }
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
  // The "Найти статью" field above the word list, with its keys.
  QWidget* BuildTitleFind(QWidget* parent);
  void BuildKeyboard();
  void SetTabOrder();
  // Shows a tab of the side panel with the focus in it.
  void ShowSideTab(QWidget* tab);
  QWidget* SideTabFocus(QWidget* tab) const;
  void NameControls();
  void ShowFoundPosition(bool shown);
  void FitListPanel();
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
  // "Что нового...": the change journal's window (made at its first opening).
  void ShowWhatsNew();
  // The bookmarks the last synchronization run changed.
  std::vector<std::string> ChangedBookmarks();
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
  std::string programs_folder_;
  NavigationHistory nav_;
  BookmarkList bookmarks_;
  ReadingPlaces places_;
  int zoom_ = 100;
  MainCommands commands_{};

  ArticleView* article_view_ = nullptr;
  QPlainTextEdit* markup_view_ = nullptr;
  QTabBar* view_mode_tabs_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QTabWidget* list_pages_ = nullptr;
  WordListModel* word_list_ = nullptr;
  WordListView* title_list_ = nullptr;
  TitleFindField* title_find_ = nullptr;
  QAction* find_title_ = nullptr;  // Ctrl+L, "/" on the page
  QTabBar* list_tabs_ = nullptr;
  QListWidget* history_list_ = nullptr;
  OutlinePanel* outline_ = nullptr;
  QLabel* status_text_ = nullptr;
  QLabel* found_position_ = nullptr;  // which marked word of a found article is shown
  QProgressBar* status_progress_ = nullptr;
  QToolButton* back_button_ = nullptr;
  QToolButton* next_button_ = nullptr;
  QMenu* back_menu_ = nullptr;
  QMenu* next_menu_ = nullptr;
  QMenu* bookmarks_menu_ = nullptr;
  QMenu* context_menu_ = nullptr;
  QAction* add_bookmark_action_ = nullptr;
  QAction* delete_bookmark_action_ = nullptr;
  QAction* bookmarks_start_ = nullptr;
  FindDialog* find_dialog_ = nullptr;
  // Synchronization, refresh from the server, connection settings, update checks.
  SyncCommands* sync_ = nullptr;
  WhatsNewWindow* whats_new_ = nullptr;
  SearchPanel* search_panel_ = nullptr;
  std::unique_ptr<FoundWords> found_words_;
  // F6 and Shift+F6 go round the page and the side panel.
  std::unique_ptr<FocusAreas> focus_areas_;
  bool shown_ = false;
  // The colours shown now: the word list picks readable night colours from it.
  ColourMode colour_mode_ = ColourMode::kDay;
};

}  // namespace kalvoro
