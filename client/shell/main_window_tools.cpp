// Find, font size, bookmarks and program settings of the main window.
#include <QMenu>
#include <QWebEngineFindTextResult>

#include "article_view.h"
#include "cp1251_literal.h"
#include "data.h"
#include "store/store.h"
#include "find_dialog.h"
#include "main_window.h"
#include "messages.h"
#include "options_dialog.h"
#include "qt_text.h"
#include "settings_store.h"
#include "stored_values.h"
#include "style_sheet.h"
#include "word_list_view.h"

#include <QListWidget>

namespace kalvoro {

using namespace literals;

void TfrmMain::FindDialogFind() {
  const QString text = findDialog_->FindText();
  QWebEnginePage::FindFlags flags;
  if (findDialog_->MatchCase()) flags |= QWebEnginePage::FindCaseSensitively;
  if (findDialog_->Backwards()) flags |= QWebEnginePage::FindBackward;
  htmlViewer_->page()->findText(text, flags, [this, text](const QWebEngineFindTextResult& result) {
    if (result.numberOfMatches() == 0)
      ShowInformation(this, std::string("Не найдено вхождений \""_cp) + FromQ(text) + "\"");
  });
}

void TfrmMain::ChangeFontSize(int step) {
  Run([&] {
    const int size = FontSizeOf(store_.ReadValue(kFontSize)) + step;
    store_.WriteValue(kFontSize, std::to_string(size));
    MakeCss(data_.AppFolder(), size);
    htmlViewer_->ReloadPage();
  });
}

void TfrmMain::miBookmarksClick() {
  const bool marked = bookmarks_.Contains(CurrentTitle());
  addBmk_->setVisible(!marked);
  delBmk_->setVisible(marked);
  // MakeBookmarksMenu: the entries after mnBMBeg are made anew from the list.
  const QList<QAction*> entries = miBookmarks_->actions();
  for (qsizetype i = entries.indexOf(mnBMBeg_) + 1; i < entries.size(); ++i) {
    miBookmarks_->removeAction(entries[i]);
    entries[i]->deleteLater();
  }
  for (const auto& title : bookmarks_.Titles()) {
    QAction* entry = miBookmarks_->addAction(ToQ(title).replace('&', "&&"));
    connect(entry, &QAction::triggered, this, [this, title] { mnBookmarksClick(title); });
  }
}

void TfrmMain::AddBookmarkExecute() { bookmarks_.Add(CurrentTitle()); }

void TfrmMain::DelBookmarkExecute() {
  if (Confirm(this, std::string("Удалить закладку на открытую страницу?"_cp))) bookmarks_.Remove(CurrentTitle());
}

void TfrmMain::mnBookmarksClick(const std::string& title) {
  Run([&] {
    if (data_.GetStore().IdOfTitle(title)) {
      OpenArticle(title);
      return;
    }
    if (Confirm(this, std::string("К сожалению, страница по закладке \""_cp) + title +
                          std::string("\" не найдена. Удалить закладку?"_cp)))
      bookmarks_.Remove(title);
  });
}

void TfrmMain::OptionsExecute() {
  TfrmOptions dialog(store_, title_list_->font(), [this](const QFont& font) { SetListFont(font); }, this);
  if (dialog.exec() == QDialog::Accepted) ApplySettings();
}

}  // namespace kalvoro
