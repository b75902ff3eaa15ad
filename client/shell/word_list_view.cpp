/*
 * Shows the model's titles and turns key presses into an incremental search. Typed letters gather
 * in search_text_, the model finds the first matching row, and the view selects it and scrolls it
 * to the top. Enter and double clicks leave the view as OpenRequested, carrying the title and not
 * the row, since a reload can renumber rows.
 */
#include "shell/word_list_view.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <algorithm>

#include "text/cp1251.h"
#include "shell/word_list_model.h"

namespace kalvoro {

WordListView::WordListView(WordListModel* model, QWidget* parent) : QTableView(parent), model_(model) {
  setModel(model);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setShowGrid(false);
  setEditTriggers(NoEditTriggers);
  setSelectionBehavior(SelectRows);
  setSelectionMode(SingleSelection);
  setWordWrap(false);
  setTextElideMode(Qt::ElideRight);
  setTabKeyNavigation(false);
  ApplyFont();
  connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) emit OpenRequested(model_->Title(index.row()));
  });
}

void WordListView::ApplyFont() {
  // The row height is fixed, not measured per row, so it has to be set again whenever the font
  // changes.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
  doItemsLayout();
  viewport()->update();
}

std::string WordListView::CurrentTitle() const {
  const QModelIndex index = currentIndex();
  if (!index.isValid()) return {};
  return model_->Title(index.row());
}

void WordListView::Reload() {
  // The title and the height are taken before the model reads again, because its reset clears the
  // current index.
  const std::string title = CurrentTitle();
  // Rows between the top of the view and the selected one, while it is in view.
  const QModelIndex current = currentIndex();
  const bool inView = current.isValid() && viewport()->rect().intersects(visualRect(current));
  // With row 40 selected and row 33 at the top this is 7; if the title is then found at row 42,
  // row 35 goes to the top.
  const int height = inView ? current.row() - rowAt(0) : 0;
  model_->Reload();
  const int row = title.empty() ? -1 : model_->RowOf(title);
  // Nothing was selected or the title is gone: the list starts at its top with no selection.
  if (row < 0) {
    scrollToTop();
    return;
  }
  setCurrentIndex(model_->index(row, 0));
  scrollTo(model_->index(std::max(0, row - height), 0), PositionAtTop);
}

int WordListView::SearchFor(const std::string& cp1251Text) {
  const int row = model_->FindPrefix(cp1251Text);
  if (row >= 0) {
    const QModelIndex index = model_->index(row, 0);
    setCurrentIndex(index);
    scrollTo(index, PositionAtTop);
  }
  return row;
}

bool WordListView::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Accepting the override makes Qt send Backspace on as an ordinary key press, which
    // keyPressEvent handles, instead of firing a shortcut.
    if (key->key() == Qt::Key_Backspace && key->modifiers() == Qt::NoModifier && !search_text_.empty()) {
      event->accept();
      return true;
    }
  }
  return QTableView::event(event);
}

void WordListView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    search_text_.clear();
    if (currentIndex().isValid()) emit OpenRequested(CurrentTitle());
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    search_text_.clear();
    return;
  }
  if (event->key() == Qt::Key_Backspace && !search_text_.empty()) {
    search_text_.pop_back();
    // Taking back the last letter leaves the selection where it is.
    if (!search_text_.empty()) SearchFor(search_text_);
    return;
  }
  const QString typed = event->text();
  const bool printable = !typed.isEmpty() && typed.at(0).isPrint() &&
                         !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (!printable) {
    // Arrows and other keys without text end the search, so the next letter starts a new one.
    search_text_.clear();
    QTableView::keyPressEvent(event);
    return;
  }
  if (!last_key_.isValid() || last_key_.elapsed() > kSearchPauseMs) search_text_.clear();
  last_key_.start();
  const std::string letters = Utf8ToCp1251Lossy(typed.toStdString());
  // A letter that leads to no title is dropped: after "AB", an X without a match keeps "AB" and
  // the selection.
  if (SearchFor(search_text_ + letters) >= 0) search_text_ += letters;
}

QModelIndex WordListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  // QTableView's own Home and End move within the row, which has just one column here.
  if (action == MoveHome) return model_->index(0, 0);
  if (action == MoveEnd) return model_->index(model_->rowCount() - 1, 0);
  return QTableView::moveCursor(action, modifiers);
}

// A title cut off by the column's width shows in full as a tooltip; elsewhere
// the grid's own hint is shown.
bool WordListView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    if (index.isValid()) {
      const QString text = model_->data(index, Qt::DisplayRole).toString();
      // In a column 200 pixels wide, a title of 193 already gets the tooltip, as 193 + 8 exceeds
      // 200.
      if (fontMetrics().horizontalAdvance(text) + 8 > columnWidth(0)) {
        QToolTip::showText(help->globalPos(), text, this);
        return true;
      }
    }
  }
  return QTableView::viewportEvent(event);
}

}  // namespace kalvoro
