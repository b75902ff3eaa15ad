// The rows of "Что нового" for one run: the reader's bookmarks that changed
// first, then the articles grouped by kind (new, changed, renamed, deleted),
// each group filtered by what the reader typed and sorted by title or by
// time. Plain logic, no widgets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/change_journal.h"

namespace kalvoro {

enum class ChangeOrder { kByTitle, kByTime };

struct ChangeGroup {
  std::string caption;  // cp1251, with the count: "Новые статьи (3)"
  std::vector<JournalChange> changes;
};

// What a run's line in the list of runs says (cp1251): its start and its
// counts, or the count of a first fill.
std::string RunCaption(const JournalRun& run);

// The groups that have rows; `bookmarks` are titles (cp1251, any case).
std::vector<ChangeGroup> GroupChanges(const std::vector<JournalChange>& changes,
                                      const std::vector<std::string>& bookmarks, std::string_view filter,
                                      ChangeOrder order);

// The bookmarked titles (as the bookmarks hold them) that the run changed, renamed or deleted.
std::vector<std::string> ChangedBookmarks(const std::vector<JournalChange>& changes,
                                          const std::vector<std::string>& bookmarks);

}  // namespace kalvoro
