// The word-list grid: one column of titles without header or grid lines,
// read only, with incremental search on the titles: typed letters select the
// first title that begins with them.
#pragma once

#include <QElapsedTimer>
#include <QTableView>
#include <string>

namespace kalvoro {

class WordListModel;

class WordListView : public QTableView {
  Q_OBJECT
 public:
  // Typed letters are forgotten after this pause.
  static constexpr int kSearchPauseMs = 2000;

  WordListView(WordListModel* model, QWidget* parent);

  // The letters typed so far (cp1251).
  const std::string& SearchText() const { return search_text_; }
  // Selects the first title that begins with the text; returns its row or -1.
  int SearchFor(const std::string& cp1251Text);
  // The title of the current row (cp1251); empty when the list is empty.
  std::string CurrentTitle() const;
  // Lays the rows out again for a changed font.
  void ApplyFont();
  // Reads the rows again after the store changed. The selected title stays
  // selected, at the same height in the view, while the store still holds it.
  void Reload();

 signals:
  // Enter or a double click on a row.
  void OpenRequested(const std::string& title);

 protected:
  // Backspace takes back a typed letter before it may serve as a shortcut.
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Home and End go to the first and the last title, as Ctrl+Home and Ctrl+End do.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  bool viewportEvent(QEvent* event) override;

 private:
  WordListModel* model_;
  std::string search_text_;
  QElapsedTimer last_key_;
};

}  // namespace kalvoro
