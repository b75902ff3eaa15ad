// The records of one reply stored in one transaction: one flush to disk per
// reply instead of one per record. Each record is still whole or absent, and
// the resume points are stored only after their batch reached the disk, so a
// killed run repeats at most the batch it was in.
#pragma once

namespace kalvoro {

class Database;

class WriteBatch {
 public:
  // Opens a transaction unless one is open already (a batch inside a batch
  // belongs to the outer one).
  explicit WriteBatch(Database& database);
  // Whatever ended the batch early, the records stored so far stay.
  ~WriteBatch();
  WriteBatch(const WriteBatch&) = delete;
  WriteBatch& operator=(const WriteBatch&) = delete;

  // Flushes the batch; throws Error when it could not reach the disk.
  void Commit();

 private:
  Database& database_;
  bool open_;
};

}  // namespace kalvoro
