// The "Поиск" tab: a search field over the list of found articles. Results
// come as the user types: when typing pauses, the query runs on a thread of
// its own with its own connection, and a new key interrupts the query still
// running. While keys follow each other quickly no query takes a core and no
// list is redrawn, so the window keeps up with every key. Enter or a double
// click opens the article, as in the word list.
#pragma once

#include <QWidget>
#include <condition_variable>
#include <cstdint>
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
class QTimer;

namespace kalvoro {

class SearchPanel : public QWidget {
  Q_OBJECT
 public:
  // Articles shown at most.
  static constexpr int kResultLimit = 200;
  // Typing pauses this long before the text is searched (milliseconds):
  // longer than between the keys of a word typed at an ordinary speed.
  static constexpr int kTypingPause = 200;

  // Throws Error when the database cannot be opened for searching.
  SearchPanel(const std::string& databasePath, QWidget* parent);
  ~SearchPanel() override;

  QLineEdit* Field() const { return field_; }
  QLabel* CountLabel() const { return count_; }
  QListWidget* Results() const { return results_; }
  // Focuses the field with its text selected.
  void FocusField();
  // While the full-text index is built the panel searches nothing and says
  // how far the build is; the field takes the query all the same.
  void ShowIndexBuilding(int percent);
  // The build ended: the field's query is searched.
  void EndIndexBuilding();

 signals:
  // The article to open (cp1251 title) and the stems to mark in it.
  void OpenRequested(const std::string& title, const std::vector<search::MarkedStem>& marked);
  // A query was answered (tests wait for it).
  void ResultsShown();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Typed();
  // Searches the field's text now.
  void Ask();
  void SearchLoop();
  void Show(const search::SearchResult& result);
  void OpenCurrent();
  void Enter();

  QLineEdit* field_;
  QLabel* count_;
  QListWidget* results_;
  QTimer* typing_pause_;
  std::vector<search::MarkedStem> marked_;
  bool index_building_ = false;
  bool open_when_shown_ = false;
  uint64_t shown_serial_ = 0;  // the text the list answers

  // The worker: the newest query not yet taken, and whether it runs one.
  // Every change of the field's text has a serial number; an answer is shown
  // only while its text is the field's.
  struct Query {
    std::string text;  // UTF-8
    uint64_t serial = 0;
  };
  std::unique_ptr<search::Searcher> searcher_;
  std::mutex mutex_;
  std::condition_variable wake_;
  uint64_t serial_ = 0;  // written on the window's thread under the mutex
  std::optional<Query> pending_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace kalvoro
