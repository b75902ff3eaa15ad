// The "Поиск" tab: a search field over the list of found articles. Results
// come while the user types: the query runs on a thread of its own with its
// own connection, and a new key interrupts the query still running. Enter or
// a double click opens the article, as in the word list.
#pragma once

#include <QWidget>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "search/searcher.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace kalvoro {

class SearchPanel : public QWidget {
  Q_OBJECT
 public:
  // Articles shown at most.
  static constexpr int kResultLimit = 200;

  // Throws Error when the database cannot be opened for searching.
  SearchPanel(const std::string& databasePath, QWidget* parent);
  ~SearchPanel() override;

  QLineEdit* Field() const { return field_; }
  QLabel* CountLabel() const { return count_; }
  QListWidget* Results() const { return results_; }
  // Focuses the field with its text selected.
  void FocusField();

 signals:
  // The article to open (cp1251 title) and the stems to mark in it.
  void OpenRequested(const std::string& title, const std::vector<search::MarkedStem>& marked);
  // A query was answered (tests wait for it).
  void ResultsShown();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Ask(const QString& query);
  void SearchLoop();
  void Show(const search::SearchResult& result);
  void OpenCurrent();

  QLineEdit* field_;
  QLabel* count_;
  QListWidget* results_;
  std::vector<search::MarkedStem> marked_;

  // The worker: the newest query not yet taken, and whether it runs one.
  std::unique_ptr<search::Searcher> searcher_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::string> pending_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace kalvoro
