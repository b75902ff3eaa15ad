#include "shell/word_list_model.h"

#include <algorithm>
#include <string_view>

#include "text/cp1251.h"
#include "store/program_folder.h"
#include "store/store.h"
#include "store/title_sort_key.h"

namespace kalvoro {

namespace {

// The background read's connection only reads.
class NoWrites : public FlushFailureReporter {
 public:
  void ReportFlushFailure(const std::string&) override {}
};

WordOrder StoreOrder(WordListModel::Order order) {
  return order == WordListModel::kByTimeDesc ? WordOrder::kByTimeDesc : WordOrder::kByTitle;
}

}  // namespace

WordListModel::WordListModel(ProgramFolder& data, ColourOf colourOf, QObject* parent)
    : QAbstractTableModel(parent), data_(data), colour_of_(std::move(colourOf)) {}

WordListModel::~WordListModel() {
  if (background_.valid()) background_.wait();
}

void WordListModel::SetOrder(Order order) {
  order_ = order;
  Reload();
}

void WordListModel::Reload() {
  // Rows read before the store changed are of no use any more.
  if (background_.valid()) background_.wait();
  background_ = {};
  Assign(data_.GetStore().ReadWordList(StoreOrder(order_)));
}

void WordListModel::ReadInBackground() {
  if (background_.valid()) background_.wait();
  background_ = std::async(std::launch::async, [this, path = data_.DatabaseFile(), order = order_] {
    // Ended or failed, the window's thread is told.
    struct Tell {
      WordListModel* model;
      ~Tell() { QMetaObject::invokeMethod(model, &WordListModel::BackgroundReadEnded, Qt::QueuedConnection); }
    } tell{this};
    NoWrites no_writes;
    return Store(path, no_writes).ReadWordList(StoreOrder(order));
  });
}

void WordListModel::TakeBackgroundRead() {
  if (!background_.valid()) return;
  std::future<WordList> read = std::move(background_);
  Assign(read.get());
}

void WordListModel::Assign(WordList rows) {
  beginResetModel();
  titles_ = std::move(rows.titles);
  redirects_ = std::move(rows.redirects);
  endResetModel();
}

int WordListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

int WordListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant WordListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(Cp1251ToUtf8(Title(index.row())));
    case Qt::ForegroundRole:
      return colour_of_(IsRedirect(index.row()));
    default:
      return {};
  }
}

namespace {

// The primary part of the sort key of a title's first `letters` letters: the
// same for Е and Ё, letter case ignored.
std::string PrimaryKey(std::string_view title, size_t letters) {
  letters = std::min(letters, title.size());
  return TitleSortKey(title.substr(0, letters)).substr(0, 2 * letters);
}

}  // namespace

int WordListModel::FindPrefix(const std::string& cp1251Prefix) const {
  const std::string prefix = UpperCase(cp1251Prefix);
  const auto begins = [&](const std::string& title) {
    if (title.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (UpperChar(title[i]) != prefix[i]) return false;
    return true;
  };
  if (order_ == kByTimeDesc) {
    const auto found = std::find_if(titles_.begin(), titles_.end(), begins);
    return found == titles_.end() ? -1 : static_cast<int>(found - titles_.begin());
  }
  // In title order the titles whose letters sort as the prefix's stand
  // together (Ё among Е): a binary search finds where they start, a keystroke
  // costs the same on a million titles as on a hundred.
  const std::string key = PrimaryKey(prefix, prefix.size());
  auto row = std::partition_point(titles_.begin(), titles_.end(),
                                  [&](const std::string& title) { return PrimaryKey(title, prefix.size()) < key; });
  for (; row != titles_.end() && PrimaryKey(*row, prefix.size()) == key; ++row)
    if (begins(*row)) return static_cast<int>(row - titles_.begin());
  return -1;
}

int WordListModel::RowOf(const std::string& cp1251Title) const {
  const auto found = std::find(titles_.begin(), titles_.end(), cp1251Title);
  return found == titles_.end() ? -1 : static_cast<int>(found - titles_.begin());
}

}  // namespace kalvoro
