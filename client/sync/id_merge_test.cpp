// The merge walk over a table held in memory.
#include "sync/id_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kalvoro {
namespace {

struct Row {
  int64_t id = 0;
};

// A table of IDs and what the walk did to it, step by step.
class MemoryTable {
 public:
  explicit MemoryTable(std::vector<int64_t> ids) : ids_(std::move(ids)) {}

  LocalRecords<Row> From(int64_t first) {
    return LocalRecords<Row>(
        [this](int64_t from, int limit) {
          std::vector<Row> page;
          for (const int64_t id : ids_)
            if (id >= from && static_cast<int>(page.size()) < limit) page.push_back({id});
          return page;
        },
        first);
  }
  std::optional<int64_t> Before(int64_t id) const {
    std::optional<int64_t> found;
    for (const int64_t local : ids_)
      if (local < id) found = local;
    return found;
  }
  void Insert(int64_t id) {
    ids_.insert(std::upper_bound(ids_.begin(), ids_.end(), id), id);
  }
  void Erase(int64_t id) { ids_.erase(std::find(ids_.begin(), ids_.end(), id)); }

  std::vector<int64_t> ids_;
  std::string steps_;
};

// Server records are their IDs; a negative one is changed on the server, and
// the fetch of `stop_at` is interrupted.
std::optional<int64_t> Merge(MemoryTable& table, const std::vector<int64_t>& server, int64_t first,
                             int64_t stop_at = 0) {
  MergeSteps<int64_t, Row> steps;
  steps.id_of = [](const int64_t& record) { return record < 0 ? -record : record; };
  steps.missing = [&](const int64_t&, int64_t id) {
    if (id == stop_at) return MergeStep::kStop;
    table.steps_ += "+" + std::to_string(id);
    table.Insert(id);
    return MergeStep::kChanged;
  };
  steps.both = [&](const int64_t& record, const Row& local) {
    if (record > 0) return MergeStep::kKept;
    if (local.id == stop_at) return MergeStep::kStop;
    table.steps_ += "~" + std::to_string(local.id);
    return MergeStep::kChanged;
  };
  steps.surplus = [&](const Row& local) {
    table.steps_ += "-" + std::to_string(local.id);
    table.Erase(local.id);
  };
  LocalRecords<Row> local = table.From(first);
  const std::optional<int64_t> stopped = MergeById(server, local, steps);
  if (stopped) return stopped;
  return ResumePoint<Row>(local, [&](int64_t id) { return table.Before(id); });
}

TEST(IdMerge, StepsAndResumePoints) {
  constexpr int64_t kAll = std::numeric_limits<int64_t>::min();
  struct Case {
    std::vector<int64_t> local, server;
    int64_t first, stop_at;
    std::string steps;
    std::optional<int64_t> resume;
  };
  const Case cases[] = {
      // Nothing held locally: every record is fetched; the resume point is
      // the record before the last.
      {{}, {1, 2, 3}, kAll, 0, "+1+2+3", 2},
      // Deleted, changed, new and kept records; 9 follows the batch.
      {{1, 2, 4, 5, 9}, {2, -4, 6}, kAll, 0, "-1~4-5+6", 6},
      // Kept up to the last local record.
      {{1, 2, 3}, {1, 2, 3}, kAll, 0, "", 2},
      // A single record: nothing is before it.
      {{7}, {7}, kAll, 0, "", 7},
      // What follows the batch is the first record: the batch's own new one is before it.
      {{10}, {3}, kAll, 0, "+3", 3},
      {{10, 20}, {15}, 11, 0, "+15", 15},
      // A resumed phase starts at the batch's first number: 1 stays.
      {{1, 5}, {4, 5}, 4, 0, "+4", 4},
      // An interrupted fetch ends the walk there.
      {{1, 2, 3}, {1, 2, -3, 4}, kAll, 3, "", 3},
      {{1}, {1, 2, 3}, kAll, 2, "", 2},
  };
  for (const Case& c : cases) {
    MemoryTable table(c.local);
    const std::optional<int64_t> resume = Merge(table, c.server, c.first, c.stop_at);
    EXPECT_EQ(table.steps_, c.steps) << c.steps;
    EXPECT_EQ(resume, c.resume) << c.steps;
  }
  // An empty table leaves the resume point where it was.
  MemoryTable empty({});
  EXPECT_EQ(Merge(empty, {}, kAll), std::nullopt);
}

TEST(IdMerge, PagesOfTheWalkFollowTheTable) {
  // More records than a page, every other one deleted on the way.
  std::vector<int64_t> ids;
  std::vector<int64_t> server;
  for (int64_t id = 1; id <= 1000; ++id) {
    ids.push_back(id);
    if (id % 2 == 0) server.push_back(id);
  }
  MemoryTable table(ids);
  EXPECT_EQ(Merge(table, server, std::numeric_limits<int64_t>::min()), 998);
  EXPECT_EQ(table.ids_.size(), 500u);
  EXPECT_EQ(table.ids_.front(), 2);
}

}  // namespace
}  // namespace kalvoro
