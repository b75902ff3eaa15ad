/*
 * Reads the titles and link counts out of a database and makes a title index of them, either on
 * the caller's thread or on a thread of the finder's own. The background build works without the
 * lock and takes it only to hand over the index, the error text and the done flag together. A stop
 * flag lets the destructor cut the reading short, and a read that was cut short never becomes an
 * index.
 */
#include "suggest/title_finder.h"

#include "render/links.h"
#include "render/markup_link_reader.h"
#include "search/word_stems.h"
#include "store/database.h"
#include "store/link_counts.h"
#include "store/title_catalog.h"
#include "text/error.h"

namespace kalvoro::suggest {

namespace {

// The titles and the link counts, on whichever connection reads them.
template <typename Connection>
SourceTitles ReadSource(Connection& connection, const std::atomic<bool>& stop) {
  SourceTitles source;
  ReadTitleCatalog(connection, [&](CatalogTitle&& row) {
    SourceTitle title{std::move(row.title), {}, row.redirect};
    // A redirect whose text has no link gets an empty target, and the index then lets it open
    // itself.
    if (row.redirect) title.target = FirstLinkTarget(row.redirect_text).value_or(std::string());
    source.titles.push_back(std::move(title));
    // Relaxed order is enough: the flag only says to stop and guards no other data.
    return !stop.load(std::memory_order_relaxed);
  });
  LinkCounts::ForEach(connection, [&](LinkCount&& count) { source.links.push_back(std::move(count)); });
  return source;
}

}  // namespace

SourceTitles ReadSourceTitles(Database& database, const std::atomic<bool>& stop) { return ReadSource(database, stop); }
SourceTitles ReadSourceTitles(Store& store, const std::atomic<bool>& stop) { return ReadSource(store, stop); }

TitleIndex ReadTitleIndex(Store& store, search::WordStems& stems) {
  const std::atomic<bool> go_to_end{false};
  return TitleIndex(ReadSourceTitles(store, go_to_end), stems);
}

// The thread is the last member declared, so the mutex, the flags and the rest exist before Build
// touches them.
TitleFinder::TitleFinder(std::string database_file)
    : thread_([this, file = std::move(database_file)] { Build(file); }) {}

TitleFinder::~TitleFinder() {
  // Set before joining, or the join would wait for the whole read. The join itself must end before
  // the members Build uses are destroyed.
  stop_ = true;
  thread_.join();
}

void TitleFinder::Build(const std::string& database_file) {
  std::shared_ptr<const TitleIndex> index;
  std::string error;
  try {
    Database database = Database::Open(database_file);
    // The counts have to be complete before ReadSourceTitles reads them, since popularity comes
    // from them.
    LinkCounts::Follow(database, MarkupLinks());
    LinkCounts::Build(database, MarkupLinks(), [&](int64_t, int64_t) { return !stop_; });
    SourceTitles source = ReadSourceTitles(database, stop_);
    if (!stop_) {
      // Needed only while the index is built; the index keeps stem lengths and no reference to the
      // stemmer.
      search::WordStems stems;
      index = std::make_shared<const TitleIndex>(std::move(source), stems);
    }
  } catch (const Error& failure) {
    error = failure.what();
  }
  std::lock_guard lock(mutex_);
  index_ = std::move(index);
  error_ = std::move(error);
  done_ = true;
  built_.notify_all();
}

// The caller shares ownership, so the index it got stays alive after the finder is gone.
std::shared_ptr<const TitleIndex> TitleFinder::Ready() const {
  std::lock_guard lock(mutex_);
  return index_;
}

std::shared_ptr<const TitleIndex> TitleFinder::WaitUntilBuilt(std::string* error) {
  std::unique_lock lock(mutex_);
  // Waits for the flag and not for the index, because a failed build ends with a null index.
  built_.wait(lock, [&] { return done_; });
  if (error) *error = error_;
  return index_;
}

}  // namespace kalvoro::suggest
