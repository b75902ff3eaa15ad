// The records of one reply stored in one transaction: one flush to disk per
// reply (or per group of replies, see WriteGroup) instead of one per record.
// Each record is still whole or absent, and the resume points are stored only
// after their batch reached the disk, so a killed run repeats at most the batch
// it was in.
#pragma once

#include <chrono>
#include <optional>

#include "store/store.h"

namespace kalvoro {

class WriteBatch {
 public:
  // Opens a transaction of the store unless one is open already (a batch
  // inside a batch belongs to the outer one).
  explicit WriteBatch(Store& store);
  // Whatever ended the batch early, the records stored so far stay.
  ~WriteBatch();
  WriteBatch(const WriteBatch&) = delete;
  WriteBatch& operator=(const WriteBatch&) = delete;

  // Flushes the batch; throws Error when it could not reach the disk.
  void Commit();

 private:
  std::optional<WriteTransaction> transaction_;
};

// Batches that follow each other quickly flushed together: on a fast link one
// flush covers the replies of up to a second, on a slow one every reply is
// flushed as it is stored. Only for batches whose progress is read back from
// the records themselves: a resume point stored beside them could run ahead
// of what reached the disk.
class WriteGroup {
 public:
  static constexpr std::chrono::milliseconds kInterval{1000};

  // Opens the first group. Whatever ends the group early, the batches stored
  // so far stay.
  explicit WriteGroup(Store& store, std::chrono::milliseconds interval = kInterval);
  // Flushes when the group has been open for the interval and opens the next.
  // Throws Error when the batches could not reach the disk.
  void FlushWhenDue();
  // Flushes the open group; the batches after it are on their own again.
  void Finish();

 private:
  Store& store_;
  const std::chrono::milliseconds interval_;
  std::optional<WriteBatch> batch_;
  std::chrono::steady_clock::time_point opened_;
};

}  // namespace kalvoro
