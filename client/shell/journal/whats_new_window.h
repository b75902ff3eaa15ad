// "Что нового": the runs of the change journal by date with their counts; a
// run's articles grouped by kind (the reader's changed bookmarks first),
// filtered by typing and sorted by title or time. Opening a row opens the
// article; "Правка" shows its recorded edit as a page. The window only shows:
// the grouping is WhatsNewList's, the page EditPage's, and the main window
// opens articles and pages through the two hooks.
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/change_journal.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace kalvoro {

class ProgramFolder;

class WhatsNewWindow : public QDialog {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<std::vector<std::string>()> bookmarks;  // the reader's bookmarks (cp1251)
    std::function<void(const std::string& title)> open_article;
    std::function<void(const std::string& page_file)> show_page;  // a page file to show in the article view
  };
  WhatsNewWindow(ProgramFolder& data, Hooks hooks, QWidget* parent = nullptr);

  // Reads the journal anew and shows its newest run.
  void Reload();

  // Controls, for tests.
  QListWidget* RunList() const { return runs_; }
  QLineEdit* Filter() const { return filter_; }
  QComboBox* Order() const { return order_; }
  QTreeWidget* ChangeTree() const { return changes_; }
  QLabel* BookmarksNote() const { return bookmarks_note_; }
  QPushButton* EditButton() const { return edit_button_; }
  QPushButton* OpenButton() const { return open_button_; }
  QPushButton* ClearButton() const { return clear_button_; }

  // Button handlers.
  void ShowSelectedEdit();
  void OpenSelectedArticle();
  void ClearJournal();

 private:
  void ShowRun();
  std::optional<JournalChange> SelectedChange() const;

  ProgramFolder& data_;
  Hooks hooks_;
  ChangeJournal journal_;
  std::vector<JournalRun> shown_runs_;
  std::vector<JournalChange> run_changes_;
  std::map<int64_t, JournalChange> changes_by_id_;

  QListWidget* runs_ = nullptr;
  QLineEdit* filter_ = nullptr;
  QComboBox* order_ = nullptr;
  QTreeWidget* changes_ = nullptr;
  QLabel* bookmarks_note_ = nullptr;
  QPushButton* edit_button_ = nullptr;
  QPushButton* open_button_ = nullptr;
  QPushButton* clear_button_ = nullptr;
};

}  // namespace kalvoro
