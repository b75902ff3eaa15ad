// Opening pages, the navigation lists and link clicks of the main window.
#include <QApplication>
#include <QDesktopServices>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QLabel>
#include <QUrl>
#include <filesystem>
#include <random>

#include "shell/article_view.h"
#include "text/cp1251_literal.h"
#include "store/program_folder.h"
#include "shell/messages.h"
#include "store/random_article.h"
#include "store/store.h"
#include "shell/first_page.h"
#include "render/page_formatter.h"
#include "shell/link_route.h"
#include "shell/main_window.h"
#include "shell/page_file.h"
#include "shell/qt_text.h"
#include "shell/sync/sync_commands.h"
#include "shell/title_anchor.h"
#include "shell/word_list_view.h"

namespace kalvoro {

using namespace literals;

namespace {

// The wait cursor, restored however the opening ends.
class WaitCursor {
 public:
  // Qt stacks override cursors, so each construction needs exactly one restore. The destructor
  // gives it even when the opening throws.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  // A copy would call restoreOverrideCursor a second time and pop a cursor that someone else had
  // set.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Draws evenly from 0 to bound - 1: the distribution includes both ends, so a bound of 5 gives 0
// to 4. The bound must be at least 1, since 0 - 1 wraps to the largest uint64_t. The engine is
// seeded once, on the first call.
uint64_t DrawBelow(uint64_t bound) {
  static std::mt19937_64 engine{std::random_device{}()};
  return std::uniform_int_distribution<uint64_t>(0, bound - 1)(engine);
}

// A menu caption shows "&" as itself.
QString MenuCaption(const std::string& title) { return ToQ(title).replace('&', "&&"); }

}  // namespace

// The steps are ordered so that a page that cannot be made throws before the navigation lists
// change. RememberPlace must run while the old page is still shown and still current, because it
// stores that page's scroll offset under CurrentTitle(). The buttons and the history are filled
// last, from the updated nav_.
void MainWindow::OpenArticle(const std::string& requested, ArticlePlace place) {
  WaitCursor wait;
  FillMemoWiki(requested);
  const TitleWithAnchor parts = SplitAnchor(requested.empty() ? std::string(StartPageTitle) : requested);
  const auto path = PageFilePath(data_.CacheFolder(), parts.title);
  // The start page is made on every opening. Another page is made only when the cache has no file
  // for it, so a changed article needs its file removed first, as RebuildCurrentPage does.
  if (parts.title == StartPageTitle || !std::filesystem::exists(path)) MakePage(parts.title, path.string());
  RememberPlace();
  ShowPageFile(path.string(), parts.anchor, place == ArticlePlace::kWhereLeft ? places_.PlaceOf(parts.title) : 0);
  nav_.Opened(parts.title);
  CheckButtons();
  FillHistory();
}

void MainWindow::OpenStartPage() { OpenArticle(std::string(StartPageTitle)); }

void MainWindow::FillMemoWiki(const std::string& title) {
  std::string text = " ";
  // An article's text gets one more line break and a space after it. A title that is not in the
  // store leaves a single space.
  if (const std::optional<Article> article = data_.GetStore().FindByTitle(title)) text = article->text + "\r\n" + " ";
  markup_view_->setPlainText(ToQ(text).replace("\r\n", "\n"));
}

void MainWindow::MakePage(const std::string& title, const std::string& path) {
  RenderSettings settings;
  settings.site_address = addresses_.site_address;
  std::string page;
  {
    PageFormatter formatter(data_, settings, PageContext::Viewer(data_.ImagesFolder()));
    page = formatter.BuildPage(title);
  }
  // Reached only with the whole page in memory, so an exception while building it leaves the
  // cached file untouched.
  WritePageFile(path, page);
}

void MainWindow::ShowPageFile(const std::string& path, const std::string& anchor, int offset) {
  // The path is read as UTF-8, while the anchor is in the program's own text encoding and goes
  // through ToQ. The two conversions are not interchangeable for Cyrillic names.
  article_view_->ShowPageFile(QString::fromStdString(path), ToQ(anchor), offset);
}

void MainWindow::FillHistory() {
  history_list_->clear();
  // A row is the font's height plus 2, but at least 19: a height of 15 gives 19, a height of 20
  // gives 22.
  const int rowHeight = std::max(19, history_list_->fontMetrics().height() + 2);
  for (const auto& title : nav_.History()) {
    auto* item = new QListWidgetItem(ToQ(title), history_list_);
    item->setSizeHint(QSize(0, rowHeight));
  }
}

// With the file gone, the existence check in OpenArticle fails and the page is made from the store
// again.
void MainWindow::RebuildCurrentPage() {
  std::error_code ignored;  // a missing page file is no error
  std::filesystem::remove(PageFilePath(data_.CacheFolder(), CurrentTitle()), ignored);
  OpenArticle(CurrentTitle());
}

// Two separate runs, so that a failed reload of the list does not keep the page from being
// rebuilt.
void MainWindow::FollowStore() {
  Run([this] { title_list_->Reload(); });
  Run([this] { RebuildCurrentPage(); });
}

void MainWindow::CheckButtons() {
  commands_.back->setEnabled(nav_.BackEnabled());
  commands_.forward->setEnabled(nav_.NextEnabled());
  FillJumpMenu(back_menu_, nav_.Back(), &MainWindow::GoBack);
  FillJumpMenu(next_menu_, nav_.Next(), &MainWindow::GoForward);
}

void MainWindow::FillJumpMenu(QMenu* menu, const std::deque<std::string>& titles,
                            void (MainWindow::*handler)(const std::string&)) {
  menu->clear();
  for (const auto& title : titles) {
    QAction* entry = menu->addAction(MenuCaption(title));
    // The title is captured by value, because the entry is triggered long after the loop's
    // reference has ended.
    connect(entry, &QAction::triggered, this, [this, handler, title] { (this->*handler)(title); });
  }
}

void MainWindow::GoBack(const std::string& title) {
  Run([&] { nav_.GoBack(title, [this](const std::string& t) { OpenArticle(t, ArticlePlace::kWhereLeft); }); });
  // OpenArticle already filled the menus, but from inside nav_.GoBack. They are filled again once
  // that call has finished with the lists.
  CheckButtons();
}

void MainWindow::GoForward(const std::string& title) {
  Run([&] { nav_.GoForward(title, [this](const std::string& t) { OpenArticle(t, ArticlePlace::kWhereLeft); }); });
  CheckButtons();
}

void MainWindow::OpenLink(const QString& target) {
  const LinkRoute route = RouteLink(FromQ(target));
  switch (route.kind) {
    case LinkRoute::kBrowser:
      OpenAddress(route.target);
      break;
    case LinkRoute::kOpenFile:
      QDesktopServices::openUrl(QUrl::fromLocalFile(ToQ(route.target)));
      break;
    case LinkRoute::kArticle:
      Run([&] {
        OpenArticle(route.target);
        // Runs only after a successful opening, so a failed one keeps the forward list.
        // CheckButtons must follow, since OpenArticle filled the menus before the list was
        // emptied.
        nav_.ClearNext();
        CheckButtons();
      });
      break;
    case LinkRoute::kInPage:
    case LinkRoute::kIgnored:
      // Returns instead of breaking, so these links leave the keyboard focus where it is.
      return;
  }
  article_view_->setFocus();
}

void MainWindow::OpenAddress(const std::string& address) {
  QDesktopServices::openUrl(QUrl::fromUserInput(ToQ(OpenableAddress(address))));
}

void MainWindow::ShowLinkTarget(const QString& target) {
  // "АЛЬФА.html#s2" shows as "АЛЬФА", while a target without ".html", such as "#a1", is shown
  // whole.
  const qsizetype html = target.indexOf(".html");
  status_text_->setText(html < 0 ? target : target.left(html));
}

void MainWindow::RefreshArticle() {
  // The server's current text replaces the stored one; the list and the page
  // follow the store whether the fetch succeeded or not.
  Run([&] { sync_->RefreshArticle(CurrentTitle()); });
  FollowStore();
}

void MainWindow::GoHome() {
  Run([&] { OpenStartPage(); });
}

void MainWindow::OpenRandomArticle() {
  Run([&] {
    if (const std::optional<Article> article = RandomArticle(data_.GetStore(), DrawBelow))
      OpenArticle(article->title);
    else
      ShowInformation(this, std::string("В энциклопедии нет ни одной статьи."_cp));
  });
}

}  // namespace kalvoro
