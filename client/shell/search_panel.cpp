/*
 * Searches while the reader types: the window's thread owns the widgets, and one worker thread
 * runs the queries. An edit raises serial_ and interrupts the search under way; after a pause in
 * typing the text and its number go into the single slot pending_, the worker takes them, and the
 * answer comes back as a queued call. It is shown if its number is still the current one. The
 * mutex guards what both threads use; serial_ is changed in the window's thread alone, which may
 * therefore read it without the lock.
 */
#include "shell/search_panel.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "text/cp1251_literal.h"
#include "text/error.h"
#include "shell/qt_text.h"
#include "shell/search_panel_snippet.h"

namespace kalvoro {
namespace {

using namespace literals;

constexpr int kSnippetRole = Qt::UserRole;

// The snippet as rich text: its matched words in bold, the rest escaped.
QString SnippetHtml(const search::SearchHit& hit) {
  QString html;
  // pos is the end of what was already written, so the marks must come in ascending order without
  // overlapping. "a big cat" with the mark 2 to 5 gives "a ", then "big" in bold, then " cat". The
  // cuts are made in cp1251, where a character is one byte, so none is split.
  size_t pos = 0;
  for (auto [begin, end] : hit.marks) {
    html += ToQ(hit.snippet.substr(pos, begin - pos)).toHtmlEscaped();
    html += "<b>" + ToQ(hit.snippet.substr(begin, end - begin)).toHtmlEscaped() + "</b>";
    pos = end;
  }
  return html + ToQ(hit.snippet.substr(pos)).toHtmlEscaped();
}

// A result row: the title, and under it the snippet in one line.
class ResultDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem titleOption = option;
    initStyleOption(&titleOption, index);
    const QString title = titleOption.text;
    // With its text removed the style draws just the row's background and selection; the title is
    // then painted by hand at the top.
    titleOption.text.clear();
    option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &titleOption, painter, option.widget);
    const int line = option.fontMetrics.height();
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(option.rect.adjusted(4, 2, -4, 0), Qt::AlignLeft | Qt::AlignTop, title);
    QTextDocument snippet;
    LayOutSnippet(index.data(kSnippetRole).toString(), option.font, option.rect.width() - 8, snippet);
    painter->translate(option.rect.left() + 4, option.rect.top() + 2 + line);
    // Set after the translation, so the rectangle is relative to the snippet's corner. It keeps
    // the snippet within its one line and the margins of 4 pixels on either side.
    painter->setClipRect(QRect(0, 0, option.rect.width() - 8, line + 2));
    QAbstractTextDocumentLayout::PaintContext context;
    // The document paints with its own palette and not the painter's pen, so the colour of a
    // selected row has to be handed over separately.
    context.palette.setColor(QPalette::Text, option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    snippet.documentLayout()->draw(painter, context);
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    // Room for the 2 pixels on top, the title's line and the snippet's clip of a line and 2
    // pixels: a font 15 pixels high gives 36. Change it together with paint.
    return {option.rect.width(), 2 * option.fontMetrics.height() + 6};
  }
};

}  // namespace

SearchPanel::SearchPanel(const std::string& databasePath, QWidget* parent)
    : QWidget(parent),
      field_(new QLineEdit(this)),
      count_(new QLabel(this)),
      results_(new QListWidget(this)),
      typing_pause_(new QTimer(this)),
      searcher_(std::make_unique<search::Searcher>(databasePath)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  field_->setClearButtonEnabled(true);
  field_->setPlaceholderText(ToQ("Слова из текста статей"_cp));
  field_->setToolTip(ToQ("Слова в любой форме; \"фраза в кавычках\", слово* по началу, -слово исключает, OR — любое из двух"_cp));
  count_->setWordWrap(true);
  // The list does not take ownership of its delegate, so the list is made its parent.
  results_->setItemDelegate(new ResultDelegate(results_));
  results_->setUniformItemSizes(true);
  layout->addWidget(field_);
  layout->addWidget(count_);
  layout->addWidget(results_, 1);
  field_->installEventFilter(this);

  typing_pause_->setSingleShot(true);
  typing_pause_->setInterval(kTypingPause);
  connect(field_, &QLineEdit::textChanged, this, &SearchPanel::Typed);
  connect(typing_pause_, &QTimer::timeout, this, &SearchPanel::Ask);
  connect(field_, &QLineEdit::returnPressed, this, &SearchPanel::Enter);
  connect(results_, &QListWidget::itemActivated, this, [this] { OpenCurrent(); });
  // Started last, when the searcher and the widgets it works with exist.
  worker_ = std::thread([this] { SearchLoop(); });
}

SearchPanel::~SearchPanel() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // The flag is set before the search is broken off, so the worker that comes back with an error
    // finds stopping_ and leaves its loop. The join has to end before the searcher and the mutex
    // are destroyed.
    searcher_->Interrupt();
  }
  wake_.notify_one();
  worker_.join();
}

void SearchPanel::FocusField() {
  field_->setFocus();
  field_->selectAll();
}

void SearchPanel::ShowIndexBuilding(int percent) {
  // Called again for each step of progress; the old results need clearing only at the first.
  if (!index_building_) results_->clear();
  index_building_ = true;
  count_->setText(ToQ("Поиск будет доступен после построения индекса: "_cp) + QString::number(percent) + "%");
}

void SearchPanel::EndIndexBuilding() {
  index_building_ = false;
  count_->clear();
  // Searches for what was typed during the build, which Ask had turned away; the flag must be down
  // before this call.
  Ask();
}

void SearchPanel::Typed() {
  {
    std::lock_guard lock(mutex_);
    // The answer to an older text is no longer wanted.
    ++serial_;
    searcher_->Interrupt();
  }
  // Enter was meant for the older text, so its waiting opening is dropped.
  open_when_shown_ = false;
  // Starting a running timer begins its interval anew, so the query goes out once typing has
  // rested.
  typing_pause_->start();
}

void SearchPanel::Ask() {
  // Enter can come here before the pause is over; without the stop the same text would be asked
  // twice.
  typing_pause_->stop();
  if (index_building_) return;
  {
    std::lock_guard lock(mutex_);
    // Overwrites a query the worker has not taken yet, so texts do not queue up behind a slow
    // search.
    pending_ = Query{field_->text().toStdString(), serial_};
  }
  wake_.notify_one();
}

void SearchPanel::SearchLoop() {
  for (;;) {
    Query query;
    {
      std::unique_lock lock(mutex_);
      // The condition is checked before sleeping too, so a query left while the worker was
      // searching is not missed.
      wake_.wait(lock, [this] { return stopping_ || pending_; });
      if (stopping_) return;
      query = std::move(*pending_);
      pending_.reset();
    }
    search::SearchResult result;
    // A blank text skips the search, but its empty result is still sent, which clears the list.
    if (query.text.find_first_not_of(" \t") != std::string::npos) {
      try {
        result = searcher_->Find(query.text, kResultLimit);
      } catch (const Error& error) {
        std::lock_guard lock(mutex_);
        // An outdated number tells an interrupted search from one that really failed; just the
        // latter is reported.
        if (query.serial != serial_ || stopping_) continue;  // interrupted for a newer text
        result.error = std::string("Поиск не удался: "_cp) + error.what();
      }
    }
    QMetaObject::invokeMethod(this, [this, result = std::move(result), serial = query.serial] {
      // The field changed since: the answer to its new text replaces this one.
      if (!index_building_ && serial == serial_) Show(result);
    }, Qt::QueuedConnection);
  }
}

void SearchPanel::Show(const search::SearchResult& result) {
  results_->clear();
  // Kept for OpenCurrent, which may run long after this answer came.
  marked_ = result.marked;
  if (!result.error.empty()) {
    count_->setText(ToQ(result.error));
  } else if (field_->text().trimmed().isEmpty()) {
    count_->clear();
  } else {
    QString text = ToQ("Найдено статей: "_cp) + QString::number(result.total);
    if (!result.index_complete) text += ToQ(" (указатель для поиска построен не полностью)"_cp);
    count_->setText(text);
  }
  for (const search::SearchHit& hit : result.hits) {
    auto* item = new QListWidgetItem(ToQ(hit.title), results_);
    item->setData(kSnippetRole, SnippetHtml(hit));
    item->setToolTip(ToQ(hit.snippet));
    item->setData(Qt::AccessibleDescriptionRole, ToQ(hit.snippet));
  }
  if (results_->count() > 0) results_->setCurrentRow(0);
  shown_serial_ = serial_;
  // The flag is cleared before the opening, and also when nothing was found. The first row must be
  // current by now, as it is the one opened.
  if (std::exchange(open_when_shown_, false)) OpenCurrent();
  // Comes last, since listeners such as the correction count the rows of the list.
  emit ResultsShown();
}

void SearchPanel::OpenCurrent() {
  // With an empty list there is no current item, and Enter does nothing.
  if (QListWidgetItem* item = results_->currentItem()) emit OpenRequested(FromQ(item->text()), marked_);
}

void SearchPanel::Enter() {
  if (index_building_) return;
  // The list belongs to the text in the field, so the chosen row can be opened at once.
  if (shown_serial_ == serial_) return OpenCurrent();
  // Typed a moment ago: the first answer to the text is opened when it comes.
  open_when_shown_ = true;
  // If the pause is already over, the query is on its way and needs no second asking.
  if (typing_pause_->isActive()) Ask();
}

// Up, Down, Page Up and Page Down in the field move in the list, so that the
// keys work as in the word list without leaving the field; Ctrl+Home and
// Ctrl+End go to the first and the last result (Home and End stay keys of the
// field's text, and act in the list when it has the focus).
bool SearchPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_ && event->type() == QEvent::KeyPress) {
    auto* press = static_cast<QKeyEvent*>(event);
    const int key = press->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
      // The list handles the key without having the focus; returning true keeps the field from
      // acting on it as well.
      QApplication::sendEvent(results_, event);
      return true;
    }
    if ((key == Qt::Key_Home || key == Qt::Key_End) && press->modifiers() == Qt::ControlModifier) {
      // The list gets the key without Ctrl, since plain Home and End are what move it to its first
      // and last row.
      QKeyEvent plain(QEvent::KeyPress, key, Qt::NoModifier);
      QApplication::sendEvent(results_, &plain);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace kalvoro
