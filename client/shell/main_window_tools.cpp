// Find, font size, bookmarks and program settings of the main window.
#include <QMenu>
#include <QWebEngineFindTextResult>
#include <algorithm>

#include "shell/article_view.h"
#include "text/cp1251_literal.h"
#include "store/program_folder.h"
#include "store/store.h"
#include "shell/find_dialog.h"
#include "shell/main_window.h"
#include "shell/messages.h"
#include "shell/options_dialog.h"
#include "shell/qt_text.h"
#include "shell/settings_store.h"
#include "shell/stored_values.h"
#include "shell/style_sheet.h"
#include "shell/word_list_view.h"

#include <QListWidget>

namespace kalvoro {

using namespace literals;

// findText reports through the callback, which can run after this method has returned, so the
// lambda holds its own copy of the text. The message appears only when nothing matched.
void MainWindow::FindInPage() {
  const QString text = find_dialog_->FindText();
  QWebEnginePage::FindFlags flags;
  if (find_dialog_->MatchCase()) flags |= QWebEnginePage::FindCaseSensitively;
  if (find_dialog_->Backwards()) flags |= QWebEnginePage::FindBackward;
  article_view_->page()->findText(text, flags, [this, text](const QWebEngineFindTextResult& result) {
    if (result.numberOfMatches() == 0)
      ShowInformation(this, std::string("Не найдено вхождений \""_cp) + FromQ(text) + "\"");
  });
}

// The step is added to the stored size, so repeated calls add up. The style sheet is made before
// the reload; in the other order the page would load with the old size.
void MainWindow::ChangeFontSize(int step) {
  Run([&] {
    const int size = FontSizeOf(store_.ReadValue(kFontSize)) + step;
    store_.WriteValue(kFontSize, std::to_string(size));
    MakeCss(data_.AppFolder(), size, colour_mode_);
    article_view_->ReloadPage();
  });
}

void MainWindow::FillBookmarksMenu() {
  const bool marked = bookmarks_.Contains(CurrentTitle());
  add_bookmark_action_->setVisible(!marked);
  delete_bookmark_action_->setVisible(marked);
  // MakeBookmarksMenu: the entries after BookmarksStart are made anew from the list.
  const QList<QAction*> entries = bookmarks_menu_->actions();
  // bookmarks_start_ must be in the menu: for an absent action indexOf gives -1 and the loop would
  // begin at the first entry. The list is a copy, so removals do not shift its indexes.
  for (qsizetype i = entries.indexOf(bookmarks_start_) + 1; i < entries.size(); ++i) {
    bookmarks_menu_->removeAction(entries[i]);
    // Removal from the menu does not delete the action; deleteLater leaves that to the event loop.
    entries[i]->deleteLater();
  }
  const std::vector<std::string> changed = ChangedBookmarks();
  for (const auto& title : bookmarks_.Titles()) {
    // A bookmark the last synchronization changed says so.
    const bool edited = std::find(changed.begin(), changed.end(), title) != changed.end();
    // The "changed" note and the doubled "&" belong to the caption only: "A&B" goes in as "A&&B"
    // and is shown as "A&B". The connection below copies the bare title, which the look-up needs.
    QAction* entry = bookmarks_menu_->addAction(ToQ(edited ? title + std::string(" (изменена)"_cp) : title).replace('&', "&&"));
    connect(entry, &QAction::triggered, this, [this, title] { OpenBookmark(title); });
  }
}

void MainWindow::AddCurrentBookmark() { bookmarks_.Add(CurrentTitle()); }

void MainWindow::DeleteCurrentBookmark() {
  if (Confirm(this, std::string("Удалить закладку на открытую страницу?"_cp))) bookmarks_.Remove(CurrentTitle());
}

void MainWindow::OpenBookmark(const std::string& title) {
  Run([&] {
    // The look-up comes first, so the offer to delete is made only for a title the store does not
    // find.
    if (data_.GetStore().IdOfTitle(title)) {
      OpenArticle(title);
      return;
    }
    if (Confirm(this, std::string("К сожалению, страница по закладке \""_cp) + title +
                          std::string("\" не найдена. Удалить закладку?"_cp)))
      bookmarks_.Remove(title);
  });
}

void MainWindow::ShowOptions() {
  OptionsDialog dialog(store_, title_list_->font(), [this](const QFont& font) { SetListFont(font); }, this);
  if (dialog.exec() == QDialog::Accepted) ApplySettings();
}

}  // namespace kalvoro
