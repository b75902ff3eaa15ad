#include "word_list_model.h"

#include "cp1251.h"
#include "data.h"
#include "store/store.h"

namespace kalvoro {

WordListModel::WordListModel(TData& data, ColourOf colourOf, QObject* parent)
    : QAbstractTableModel(parent), data_(data), colourOf_(std::move(colourOf)) {}

void WordListModel::SetOrder(Order order) {
  order_ = order;
  Reload();
}

void WordListModel::Reload() {
  WordList rows = data_.GetStore().ReadWordList(order_ == kByTimeDesc ? WordOrder::kByTimeDesc : WordOrder::kByTitle);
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
      return colourOf_(IsRedirect(index.row()));
    default:
      return {};
  }
}

int WordListModel::FindPrefix(const std::string& cp1251Prefix) const {
  const std::string prefix = UpperCase(cp1251Prefix);
  for (size_t row = 0; row < titles_.size(); ++row) {
    const std::string& title = titles_[row];
    if (title.size() < prefix.size()) continue;
    size_t i = 0;
    while (i < prefix.size() && UpperChar(title[i]) == prefix[i]) ++i;
    if (i == prefix.size()) return static_cast<int>(row);
  }
  return -1;
}

}  // namespace kalvoro
