// The main window's full-text search: the "Поиск" tab, Ctrl+Shift+F, opening
// a found article with its words marked, F3 to the next marked word.
#include <QAction>
#include <QLabel>
#include <QTabWidget>

#include "shell/article_view.h"
#include "text/cp1251_literal.h"
#include "store/program_folder.h"
#include "shell/found_words.h"
#include "shell/main_window.h"
#include "shell/page_file.h"
#include "shell/qt_text.h"
#include "shell/search_correction.h"
#include "shell/search_panel.h"
#include "shell/title_find_field.h"
#include "shell/title_anchor.h"

namespace kalvoro {

using namespace literals;

void MainWindow::BuildSearch() {
  search_panel_ = new SearchPanel(data_.DatabaseFile(), list_pages_);
  list_pages_->addTab(search_panel_, ToQ("Поиск"_cp));
  new SearchCorrection(search_panel_, [this](const std::string& query) { return title_find_->Mended(query); });
  found_words_ = std::make_unique<FoundWords>(data_.CacheFolder());

  commands_.search_text = new QAction(ToQ("Поиск по тексту статей"_cp), this);
  commands_.search_text->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
  commands_.next_found = new QAction(ToQ("Следующее найденное слово"_cp), this);
  commands_.next_found->setShortcut(QKeySequence(Qt::Key_F3));
  addActions({commands_.search_text, commands_.next_found});
  connect(commands_.search_text, &QAction::triggered, this, [this] {
    ShowSideTab(search_panel_);
    search_panel_->FocusField();
  });
  connect(commands_.next_found, &QAction::triggered, this, &MainWindow::NextFoundWord);
  connect(article_view_, &QWebEngineView::urlChanged, this, [this](const QUrl& url) {
    ShowFoundPosition(url.toLocalFile() == QString::fromStdString(found_words_->CopyPath()));
  });
  connect(search_panel_, &SearchPanel::OpenRequested, this,
          [this](const std::string& title, const std::vector<search::MarkedStem>& marked) {
            Run([&] { OpenFound(title, marked); });
          });
}

void MainWindow::OpenFound(const std::string& title, const std::vector<search::MarkedStem>& marked) {
  OpenArticle(title);
  const auto page = PageFilePath(data_.CacheFolder(), SplitAnchor(title).title);
  if (const std::optional<std::string> copy = found_words_->MarkedCopy(page.string(), marked)) {
    ShowPageFile(*copy, found_words_->NextAnchor(), 0);
    ShowFoundPosition(true);
  }
}

void MainWindow::NextFoundWord() {
  // Only while the marked copy is the page shown.
  if (article_view_->url().toLocalFile() != QString::fromStdString(found_words_->CopyPath())) return;
  ShowPageFile(found_words_->CopyPath(), found_words_->NextAnchor(), 0);
  ShowFoundPosition(true);
}

// The status line tells which marked word is shown while the marked copy is
// the page (the same page loaded again changes no address, so the openings
// tell it too).
void MainWindow::ShowFoundPosition(bool shown) {
  found_position_->setVisible(shown);
  if (shown) found_position_->setText(ToQ(std::string("Найденное слово "_cp) + found_words_->Position()));
}

}  // namespace kalvoro
