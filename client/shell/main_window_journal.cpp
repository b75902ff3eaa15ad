// The main window's side of the change journal: "Что нового..." and the
// bookmarks the last synchronization changed.
#include "shell/article_view.h"
#include "shell/journal/whats_new_list.h"
#include "shell/journal/whats_new_window.h"
#include "shell/main_window.h"
#include "shell/messages.h"
#include "store/change_journal.h"
#include "store/program_folder.h"

namespace kalvoro {

void MainWindow::ShowWhatsNew() {
  Run([this] {
    if (!whats_new_)
      whats_new_ = new WhatsNewWindow(
          data_,
          {.bookmarks = [this] { return bookmarks_.Titles(); },
           .open_article = [this](const std::string& title) { OpenArticle(title); },
           .show_page = [this](const std::string& page) { article_view_->ShowPageFile(QString::fromStdString(page), {}); }},
          this);
    else
      whats_new_->Reload();
    whats_new_->show();
    whats_new_->raise();
  });
}

std::vector<std::string> MainWindow::ChangedBookmarks() {
  try {
    ChangeJournal journal(data_.GetStore());
    for (const JournalRun& run : journal.Runs())
      if (run.kind == RunKind::kSync) return kalvoro::ChangedBookmarks(journal.Changes(run.id), bookmarks_.Titles());
  } catch (const std::exception&) {
    // A journal that cannot be read marks no bookmark; the menu works all the same.
  }
  return {};
}

}  // namespace kalvoro
