/*
 * Offers article titles below a search field as the user types and emits the chosen one. Each edit
 * rebuilds the list, from the title index once it is built and until then from the beginnings
 * function given by the caller. A timer polls for the index and then replaces suggestions made
 * without it. The keyboard focus stays in the field, whose event filter turns the arrow keys into
 * moves within the list.
 */
#include "shell/title_find_field.h"

#include <algorithm>
#include <utility>

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/qt_text.h"
#include "suggest/query_correction.h"
#include "suggest/title_finder.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"

namespace kalvoro {

using namespace literals;

namespace {

// The redirect has a role of its own, so the item's text stays the bare title that OpenChosen
// emits.
constexpr int kRedirectRole = Qt::UserRole + 1;
constexpr int kReadinessCheckMs = 200;

// A title, and the redirect it was found by in smaller grey letters beside it.
class SuggestionDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    const QString redirect = index.data(kRedirectRole).toString();
    if (redirect.isEmpty()) return;
    const int title_width = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
    QFont small = option.font;
    // A font sized in points reports a pixel size of -1, so each kind is scaled in its own unit:
    // 20 px becomes 16 px, 10 pt becomes 8 pt.
    if (small.pixelSize() > 0)
      small.setPixelSize(small.pixelSize() * 4 / 5);
    else
      small.setPointSizeF(small.pointSizeF() * 0.8);
    painter->save();
    painter->setFont(small);
    painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                              : QPalette::PlaceholderText));
    // A title 100 px wide puts the redirect 116 px from the row's left edge; what does not fit is
    // elided.
    const QRect room = option.rect.adjusted(title_width + 16, 0, -2, 0);
    painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(small).elidedText(redirect, Qt::ElideRight, room.width()));
    painter->restore();
  }
};

}  // namespace

TitleFindField::TitleFindField(const std::string& database_file, Beginnings beginnings, QWidget* parent)
    : QWidget(parent),
      field_(new QLineEdit(this)),
      list_(new QListWidget(this)),
      readiness_(new QTimer(this)),
      beginnings_(std::move(beginnings)),
      finder_(std::make_unique<suggest::TitleFinder>(database_file)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  field_->setPlaceholderText(ToQ("Найти статью"_cp));
  field_->setAccessibleName(ToQ("Найти статью"_cp));
  field_->setClearButtonEnabled(true);
  list_->setAccessibleName(ToQ("Предлагаемые статьи"_cp));
  // The view does not take ownership of a delegate, so the list is made its parent to delete it.
  list_->setItemDelegate(new SuggestionDelegate(list_));
  list_->setFocusPolicy(Qt::NoFocus);
  list_->setUniformItemSizes(true);
  list_->hide();
  layout->addWidget(field_);
  layout->addWidget(list_);
  field_->installEventFilter(this);
  connect(field_, &QLineEdit::textEdited, this, &TitleFindField::ShowSuggestions);
  connect(field_, &QLineEdit::returnPressed, this, &TitleFindField::OpenChosen);
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    list_->setCurrentItem(item);
    OpenChosen();
  });
  // The suggestions of the text typed before the titles were in come again
  // once they are.
  connect(readiness_, &QTimer::timeout, this, [this] {
    if (!Ready()) return;
    readiness_->stop();
    // The flag is cleared as it is read. ShowSuggestions takes the field's present text, which may
    // be longer than when the fallback was shown.
    if (std::exchange(fallback_shown_, false)) ShowSuggestions();
  });
  readiness_->start(kReadinessCheckMs);
}

TitleFindField::~TitleFindField() = default;

void TitleFindField::FocusField() {
  field_->setFocus(Qt::ShortcutFocusReason);
  field_->selectAll();
}

bool TitleFindField::Ready() const { return finder_->Ready() != nullptr; }

// Gives an empty string while the index is still being built.
std::string TitleFindField::Mended(const std::string& query) const {
  const std::shared_ptr<const suggest::TitleIndex> index = finder_->Ready();
  return index ? suggest::CorrectedQuery(*index, query) : std::string();
}

void TitleFindField::WaitUntilReady() { finder_->WaitUntilBuilt(); }

void TitleFindField::ShowSuggestions() {
  list_->clear();
  const QString typed = field_->text();
  if (!typed.trimmed().isEmpty()) {
    if (const std::shared_ptr<const suggest::TitleIndex> index = finder_->Ready()) {
      for (const suggest::Suggestion& found : suggest::Suggest(*index, stems_, typed.toStdString())) {
        auto* item = new QListWidgetItem(ToQ(found.title), list_);
        item->setData(kRedirectRole, ToQ(found.redirect));
        item->setToolTip(found.redirect.empty() ? ToQ(found.title) : ToQ(found.title + " (" + found.redirect + ")"));
      }
    } else {
      for (const std::string& title : beginnings_(FromQ(typed), suggest::kSuggestionsShown))
        new QListWidgetItem(ToQ(title), list_);
      // Set even when no beginnings were found, since the index may still find something for the
      // same text.
      fallback_shown_ = true;
    }
  }
  list_->setVisible(list_->count() > 0);
  if (list_->count() == 0) return;
  // The first row is chosen at once, so Enter opens it without an arrow key.
  list_->setCurrentRow(0);
  // The rows are of uniform height, so the first one stands for all: 5 rows of 20 px in a 1 px
  // frame give 102 px.
  list_->setFixedHeight(list_->sizeHintForRow(0) * list_->count() + 2 * list_->frameWidth());
}

// Moves stop at the ends: in a list of 3, a step down from row 2 stays at row 2. The empty list is
// left out first, because std::clamp needs a lower bound no greater than the upper one. Showing
// the list brings it back after Escape.
void TitleFindField::Choose(int step) {
  if (list_->count() == 0) return;
  list_->show();
  const int row = std::clamp(list_->currentRow() + step, 0, list_->count() - 1);
  list_->setCurrentRow(row);
}

void TitleFindField::OpenChosen() {
  const QListWidgetItem* chosen = list_->currentItem();
  if (!chosen) return;
  // The title is copied before the signal, as a receiver may change the list and delete the item.
  const std::string title = FromQ(chosen->text());
  list_->hide();
  emit OpenRequested(title);
}

// Returning true keeps the handled keys from the field. Other keys go on to it, and Enter comes
// back through returnPressed.
bool TitleFindField::eventFilter(QObject* watched, QEvent* event) {
  if (watched != field_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Down:
      Choose(1);
      return true;
    case Qt::Key_Up:
      Choose(-1);
      return true;
    case Qt::Key_Escape:
      list_->hide();
      emit Left();
      return true;
    default:
      return QWidget::eventFilter(watched, event);
  }
}

}  // namespace kalvoro
