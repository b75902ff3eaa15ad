/*
 * Shows the change journal in a dialog, with the runs on the left and the chosen run's changes on
 * the right. Reload fills the run list, and choosing a run, typing in the filter or changing the
 * order leads to ShowRun, which rebuilds the tree. A row carries only the id of its change;
 * SelectedChange looks the change up in the map that ShowRun fills, and the edit and open handlers
 * start from there. Row numbers of the run list index shown_runs_, so the two must be filled
 * together.
 */
#include "shell/journal/whats_new_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <fstream>

#include "shell/journal/edit_page.h"
#include "shell/journal/whats_new_list.h"
#include "shell/messages.h"
#include "shell/qt_text.h"
#include "store/program_folder.h"
#include "text/cp1251_literal.h"

namespace kalvoro {

using namespace literals;

namespace {

// The role in column 0 that holds a change's id. Headings have no value in it, which is how they
// are told from changes.
constexpr int kChangeId = Qt::UserRole;

// The row of a change: its title, a rename with both titles.
QString ChangeText(const JournalChange& change) {
  // The arrow has no place in cp1251, so it is made from UTF-8, while the titles go through ToQ.
  if (change.kind == ChangeKind::kRenamed) return ToQ(change.title_before) + QString::fromUtf8(" → ") + ToQ(change.title_after);
  return ToQ(change.Title());
}

}  // namespace

// The data is kept by reference and must outlive the window.
WhatsNewWindow::WhatsNewWindow(ProgramFolder& data, Hooks hooks, QWidget* parent)
    : QDialog(parent), data_(data), hooks_(std::move(hooks)), journal_(data.GetStore()) {
  setWindowTitle(ToQ("Что нового"_cp));
  runs_ = new QListWidget(this);
  runs_->setAccessibleName(ToQ("Обновления"_cp));
  filter_ = new QLineEdit(this);
  filter_->setPlaceholderText(ToQ("Найти в списке"_cp));
  filter_->setAccessibleName(ToQ("Найти в списке"_cp));
  order_ = new QComboBox(this);
  // ShowRun takes index 0 as the order by title and any other index as the order by time, so these
  // items must not change places.
  order_->addItems({ToQ("По названию"_cp), ToQ("По времени"_cp)});
  order_->setAccessibleName(ToQ("Порядок"_cp));
  changes_ = new QTreeWidget(this);
  changes_->setHeaderLabels({ToQ("Статья"_cp), ToQ("Время"_cp)});
  changes_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  changes_->setAccessibleName(ToQ("Статьи обновления"_cp));
  bookmarks_note_ = new QLabel(this);
  bookmarks_note_->hide();
  edit_button_ = new QPushButton(ToQ("Правка"_cp), this);
  open_button_ = new QPushButton(ToQ("Открыть статью"_cp), this);
  clear_button_ = new QPushButton(ToQ("Очистить журнал"_cp), this);
  auto* close_button = new QPushButton(ToQ("Закрыть"_cp), this);

  auto* filter_row = new QHBoxLayout;
  filter_row->addWidget(filter_, 1);
  filter_row->addWidget(order_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(edit_button_);
  buttons->addWidget(open_button_);
  buttons->addStretch(1);
  buttons->addWidget(clear_button_);
  buttons->addWidget(close_button);
  auto* right = new QWidget(this);
  auto* right_layout = new QVBoxLayout(right);
  right_layout->setContentsMargins(0, 0, 0, 0);
  right_layout->addWidget(bookmarks_note_);
  right_layout->addLayout(filter_row);
  right_layout->addWidget(changes_, 1);
  auto* splitter = new QSplitter(this);
  splitter->addWidget(runs_);
  splitter->addWidget(right);
  splitter->setStretchFactor(1, 2);
  splitter->setSizes({360, 540});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter, 1);
  layout->addLayout(buttons);
  resize(900, 560);

  // The signals are connected only after all the controls exist. Adding the first items to order_
  // already changes its index, which would have run ShowRun while changes_ was still null.
  connect(runs_, &QListWidget::currentRowChanged, this, [this] { ShowRun(); });
  connect(filter_, &QLineEdit::textChanged, this, [this] { ShowRun(); });
  connect(order_, &QComboBox::currentIndexChanged, this, [this] { ShowRun(); });
  connect(changes_, &QTreeWidget::itemActivated, this, [this] { OpenSelectedArticle(); });
  connect(edit_button_, &QPushButton::clicked, this, &WhatsNewWindow::ShowSelectedEdit);
  connect(open_button_, &QPushButton::clicked, this, &WhatsNewWindow::OpenSelectedArticle);
  connect(clear_button_, &QPushButton::clicked, this, &WhatsNewWindow::ClearJournal);
  connect(close_button, &QPushButton::clicked, this, &QDialog::close);
  Reload();
}

void WhatsNewWindow::Reload() {
  shown_runs_ = journal_.Runs();
  // Without the blocker, setCurrentRow() would run ShowRun through currentRowChanged as well as
  // the direct call below.
  const QSignalBlocker quiet(runs_);
  runs_->clear();
  for (const JournalRun& run : shown_runs_) runs_->addItem(ToQ(RunCaption(run)));
  // Row -1 stands for an empty journal, and ShowRun then clears the changes.
  runs_->setCurrentRow(shown_runs_.empty() ? -1 : 0);
  ShowRun();
}

void WhatsNewWindow::ShowRun() {
  const int row = runs_->currentRow();
  // The changes held are known by the run of the first one. While it is the chosen run, typing in
  // the filter or changing the order only regroups them and does not read the journal. A run
  // without changes leaves the list empty and is read each time.
  const bool fresh = row >= 0 && (run_changes_.empty() || run_changes_.front().run != shown_runs_[row].id);
  if (row < 0) run_changes_.clear();
  else if (fresh) run_changes_ = journal_.Changes(shown_runs_[row].id);
  const std::vector<std::string> bookmarks = hooks_.bookmarks ? hooks_.bookmarks() : std::vector<std::string>();
  // Counted from all the changes of the run, so the note stays the same while the reader types in
  // the filter.
  const size_t changed_bookmarks = ChangedBookmarks(run_changes_, bookmarks).size();
  bookmarks_note_->setVisible(changed_bookmarks > 0);
  bookmarks_note_->setText(ToQ("Изменились ваши закладки: "_cp) + QString::number(changed_bookmarks));
  const ChangeOrder order = order_->currentIndex() == 0 ? ChangeOrder::kByTitle : ChangeOrder::kByTime;
  changes_->clear();
  // Emptied together with the tree, so the map holds just the changes that have a row now.
  changes_by_id_.clear();
  for (const ChangeGroup& group :
       GroupChanges(run_changes_, bookmarks, FromQ(filter_->text()), order)) {
    auto* heading = new QTreeWidgetItem(changes_, {ToQ(group.caption)});
    // Leaving out ItemIsSelectable keeps a heading from being selected, while it can still be
    // opened and closed.
    heading->setFlags(Qt::ItemIsEnabled);
    for (const JournalChange& change : group.changes) {
      auto* item = new QTreeWidgetItem(heading, {ChangeText(change), ToQ(change.time)});
      item->setData(0, kChangeId, QVariant::fromValue<qlonglong>(change.id));
      changes_by_id_[change.id] = change;
    }
    heading->setExpanded(true);
  }
}

std::optional<JournalChange> WhatsNewWindow::SelectedChange() const {
  const QTreeWidgetItem* item = changes_->currentItem();
  // With no current row, or with a heading as the current one, there is no change, and the
  // handlers that call this do nothing.
  if (!item || !item->data(0, kChangeId).isValid()) return std::nullopt;
  const auto found = changes_by_id_.find(item->data(0, kChangeId).toLongLong());
  if (found == changes_by_id_.end()) return std::nullopt;
  return found->second;
}

void WhatsNewWindow::ShowSelectedEdit() {
  const std::optional<JournalChange> change = SelectedChange();
  if (!change || !hooks_.show_page) return;
  // The name is fixed, so each edit shown overwrites the one before and the pages do not pile up
  // in the cache.
  const std::string path = data_.CacheFolder() + "journal-edit.htm";
  std::ofstream page(path, std::ios::binary | std::ios::trunc);
  page << EditPage(*change, journal_.TextsOf(*change));
  // Closing writes out what is still buffered, so the check below catches a disk that fills up at
  // the very end as well as a file that could not be opened.
  page.close();
  if (!page) {
    ShowError(this, std::string("Не могу записать страницу правки"_cp));
    return;
  }
  hooks_.show_page(path);
}

void WhatsNewWindow::OpenSelectedArticle() {
  const std::optional<JournalChange> change = SelectedChange();
  if (!change) return;
  // A deleted article lives on only in the journal: its last text is shown.
  if (change->kind == ChangeKind::kDeleted) return ShowSelectedEdit();
  // A renamed article is opened by its new title.
  if (hooks_.open_article) hooks_.open_article(change->title_after);
}

void WhatsNewWindow::ClearJournal() {
  if (!Confirm(this, std::string("Очистить журнал обновлений?"_cp))) return;
  // An exception must not leave a Qt slot, so a failure becomes a message. The run list is read
  // again afterwards in either case.
  try {
    journal_.Clear();
  } catch (const std::exception& error) {
    ShowError(this, error.what());
  }
  Reload();
}

}  // namespace kalvoro
