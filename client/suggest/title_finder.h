// The title index of a database, built on a thread of its own while the
// program goes on: whoever asks before it is ready gets nothing and asks
// again later; nobody waits for it but one who says so.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "suggest/title_index.h"

namespace kalvoro {
class Database;
class Store;
}

namespace kalvoro::search {
class WordStems;
}

namespace kalvoro::suggest {

// Every title of the database (redirects with their targets, the links to
// each) read on the caller's thread; `stop` set from another thread cuts the
// read short. Throws Error when SQLite fails.
SourceTitles ReadSourceTitles(Database& database, const std::atomic<bool>& stop);
SourceTitles ReadSourceTitles(Store& store, const std::atomic<bool>& stop);

// The index of every title of the database, read to the end on the caller's
// thread (a command that answers once). Throws Error when SQLite fails.
TitleIndex ReadTitleIndex(Store& store, search::WordStems& stems);

class TitleFinder {
 public:
  // Starts reading the titles of `database_file` on a connection of its own;
  // counts the links first where the file lacks some of the counts.
  explicit TitleFinder(std::string database_file);
  // Stops a build under way.
  ~TitleFinder();
  TitleFinder(const TitleFinder&) = delete;
  TitleFinder& operator=(const TitleFinder&) = delete;

  // The index once built; null before, and when the build failed.
  std::shared_ptr<const TitleIndex> Ready() const;
  // Waits for the build; the index, or null with the failure (cp1251) in
  // `error`.
  std::shared_ptr<const TitleIndex> WaitUntilBuilt(std::string* error = nullptr);

 private:
  void Build(const std::string& database_file);

  mutable std::mutex mutex_;
  std::condition_variable built_;
  bool done_ = false;
  std::shared_ptr<const TitleIndex> index_;
  std::string error_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace kalvoro::suggest
