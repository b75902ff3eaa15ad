// Finishing the indexes after a fill of an empty store (and those a fill
// stopped earlier left out): one order for every program that fills.
#pragma once

#include <functional>

namespace kalvoro {

class Store;

// What finishing the title indexes tells its caller, each when it happens.
struct TitleIndexNotices {
  // Before the title indexes are made, which takes its time on a large store.
  std::function<void()> making;
  // Another program holds the file: they are left for a later run.
  std::function<void()> postponed;
};

// Makes the title indexes the file lacks (those a fill stopped earlier left
// out), telling the notices, and returns the file to its log.
void MakeTitleIndexes(Store& store, const TitleIndexNotices& notices);

// Runs `build_text_index`, the full-text index's build, first: the file then
// still keeps the fill's rollback journal, so the index's pages go into the
// file once, not into the write-ahead log and again at its checkpoint. Then
// MakeTitleIndexes, also
// when the build stopped or threw; what the build threw is thrown after them.
void FinishIndexes(Store& store, const std::function<void()>& build_text_index, const TitleIndexNotices& notices);

}  // namespace kalvoro
