// The walk of a merge: the server's records of one index batch beside the
// local records, both in ascending ID order. Serves the article index and the
// picture index alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace kalvoro {

// Local records from a starting ID on, read in pages. A step that changed the
// table (a record fetched and stored) restarts the reading after the ID it
// handled, so the walk always sees the table as it is.
template <typename Record>
class LocalRecords {
 public:
  // Up to `limit` records with ID >= `from`, in ID order.
  using Read = std::function<std::vector<Record>(int64_t from, int limit)>;

  LocalRecords(Read read, int64_t from) : read_(std::move(read)), from_(from) {}

  // The record the walk stands on; none past the last one.
  const Record* Current() {
    if (at_ == page_.size() && !exhausted_) {
      page_ = read_(from_, kPage);
      at_ = 0;
      exhausted_ = page_.size() < static_cast<size_t>(kPage);
    }
    return at_ < page_.size() ? &page_[at_] : nullptr;
  }
  // Steps past the current record; no other record changed.
  void Next() {
    from_ = page_[at_].id + 1;
    ++at_;
  }
  // Stands on the first record after `id`, reading the table afresh.
  void RestartAfter(int64_t id) {
    from_ = id == std::numeric_limits<int64_t>::max() ? id : id + 1;
    page_.clear();
    at_ = 0;
    exhausted_ = false;
  }

 private:
  static constexpr int kPage = 256;
  Read read_;
  int64_t from_;
  std::vector<Record> page_;
  size_t at_ = 0;
  bool exhausted_ = false;
};

// What a step of the merge did to the table.
enum class MergeStep {
  kKept,     // nothing changed: the walk goes past the ID
  kChanged,  // a record was stored or refused: the table is read afresh after the ID
  kStop,     // a fetch was interrupted: the walk ends at the ID
};

// What the merge does at each step. `Server` is a record of the reply.
template <typename Server, typename Local>
struct MergeSteps {
  // The ID of a server record (throws on a malformed one, which stops the run).
  std::function<int64_t(const Server&)> id_of;
  // A server record (and its ID) with no local record of its ID.
  std::function<MergeStep(const Server&, int64_t)> missing;
  // Both sides hold the ID.
  std::function<MergeStep(const Server&, const Local&)> both;
  // A local record the server no longer holds; the step deletes it.
  std::function<void(const Local&)> surplus;
};

// Walks the batch; returns the ID a step stopped at, none when the walk went
// through the whole batch.
template <typename Server, typename Local>
std::optional<int64_t> MergeById(const std::vector<Server>& batch, LocalRecords<Local>& local,
                                 const MergeSteps<Server, Local>& steps) {
  for (size_t i = 0; i < batch.size();) {
    const int64_t id = steps.id_of(batch[i]);
    const Local* here = local.Current();
    if (here && here->id < id) {
      steps.surplus(*here);
      local.Next();
      continue;
    }
    const bool both = here && here->id == id;
    switch (both ? steps.both(batch[i], *here) : steps.missing(batch[i], id)) {
      case MergeStep::kStop:
        return id;
      case MergeStep::kChanged:
        local.RestartAfter(id);
        break;
      case MergeStep::kKept:
        if (both) local.Next();
        break;
    }
    ++i;
  }
  return std::nullopt;
}

// Where the next batch of a completed walk starts: the record before the first
// local record after the batch, or before the last one when none follows; the
// first record itself when nothing is before it. None for an empty table.
// `before(id)` is the highest local ID below `id`.
template <typename Local>
std::optional<int64_t> ResumePoint(LocalRecords<Local>& local,
                                   const std::function<std::optional<int64_t>(int64_t)>& before) {
  const Local* following = local.Current();
  const std::optional<int64_t> anchor =
      following ? std::optional<int64_t>(following->id) : before(std::numeric_limits<int64_t>::max());
  if (!anchor) return std::nullopt;
  return before(*anchor).value_or(*anchor);
}

}  // namespace kalvoro
