// The main window's "Найти статью" field: Ctrl+L, and "/" on the page, give it
// the keyboard; a title chosen in it opens.
#include <QAction>
#include <QShortcut>
#include <QTabWidget>

#include "shell/article_view.h"
#include "shell/main_window.h"
#include "shell/qt_text.h"
#include "shell/title_find_field.h"
#include "shell/word_list_model.h"
#include "shell/word_list_view.h"
#include "store/program_folder.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"

namespace kalvoro {

using namespace literals;

QWidget* MainWindow::BuildTitleFind(QWidget* parent) {
  // Before the finder's titles are in: the word list's, in its order by title.
  const auto beginnings = [this](const std::string& text, size_t limit) {
    std::vector<std::string> titles;
    if (word_list_->GetOrder() != WordListModel::kByTitle) return titles;
    const std::string prefix = UpperCase(text);
    for (int row = word_list_->FindPrefix(prefix); row >= 0 && row < word_list_->rowCount() && titles.size() < limit;
         ++row) {
      if (UpperCase(word_list_->Title(row)).rfind(prefix, 0) != 0) break;
      titles.push_back(word_list_->Title(row));
    }
    return titles;
  };
  title_find_ = new TitleFindField(data_.DatabaseFile(), beginnings, parent);
  title_find_->setFont(title_list_->font());
  connect(title_find_, &TitleFindField::OpenRequested, this, [this](const std::string& title) {
    Run([&] { OpenArticle(title); });
    SetViewerFocus();
  });
  connect(title_find_, &TitleFindField::Left, this, &MainWindow::SetViewerFocus);

  find_title_ = new QAction(ToQ("Найти статью"_cp), this);
  find_title_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  addAction(find_title_);
  const auto focus = [this] {
    list_pages_->setCurrentIndex(0);
    title_find_->FocusField();
  };
  connect(find_title_, &QAction::triggered, this, focus);
  auto* slash = new QShortcut(QKeySequence(Qt::Key_Slash), article_view_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
  connect(slash, &QShortcut::activated, this, focus);
  return title_find_;
}

}  // namespace kalvoro
