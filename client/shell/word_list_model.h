// The word list's rows: the titles of all main articles (PREFIX_TYPE 0) in
// one of the store's word-list orders, with their redirect flag. The rows
// are read once per order and held in memory, so that scrolling, drawing and
// the incremental search never touch the store.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "store/store.h"

namespace kalvoro {

class ProgramFolder;

class WordListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Order { kByTitle, kByTimeDesc };
  // The colour of a row's text, asked at every drawing (redirect or not).
  using ColourOf = std::function<QColor(bool redirect)>;

  // Empty until Reload or ReadInBackground.
  WordListModel(ProgramFolder& data, ColourOf colourOf, QObject* parent);
  // Waits for a read still running in the background.
  ~WordListModel() override;

  // The order of the rows; the rows are read again.
  void SetOrder(Order order);
  Order GetOrder() const { return order_; }
  // Reads the rows again (after the store changed).
  void Reload();
  // Reads the rows on a thread and a database connection of its own, so that
  // the window builds and shows its first page meanwhile. BackgroundReadEnded
  // tells when to take them in.
  void ReadInBackground();
  // Takes in the rows of the read in the background, waiting for it while it
  // runs; nothing when none was started or they are in already. Throws what
  // the read threw.
  void TakeBackgroundRead();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // cp1251 title of a row.
  const std::string& Title(int row) const { return titles_[static_cast<size_t>(row)]; }
  bool IsRedirect(int row) const { return redirects_[static_cast<size_t>(row)]; }
  // The first row whose title begins with the prefix, letter case ignored;
  // -1 when none does.
  int FindPrefix(const std::string& cp1251Prefix) const;
  // The row of exactly this title; -1 when the list does not hold it.
  int RowOf(const std::string& cp1251Title) const;

 signals:
  void BackgroundReadEnded();

 private:
  void Assign(WordList rows);

  ProgramFolder& data_;
  ColourOf colour_of_;
  std::future<WordList> background_;
  Order order_ = kByTitle;
  std::vector<std::string> titles_;
  std::vector<bool> redirects_;
};

}  // namespace kalvoro
