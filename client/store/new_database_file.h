// A database file written from nothing in one transaction (an encyclopedia
// read from its sources). Until the commit it keeps no journal and syncs
// nothing: a half-written file is thrown away, never opened. Its indexes are
// made once at the end, which is faster than keeping them up record by
// record. Once committed the file is durable and keeps a write-ahead log, as
// the client opens it.
#pragma once

#include <string>

#include "store/database.h"

namespace kalvoro {

class NewDatabaseFile {
 public:
  // Creates `path` without indexes and opens the transaction; throws Error
  // when `path` exists or cannot be made.
  explicit NewDatabaseFile(const std::string& path);
  NewDatabaseFile(const NewDatabaseFile&) = delete;
  NewDatabaseFile& operator=(const NewDatabaseFile&) = delete;

  // The file being written: its records go in by BulkInsert, then its
  // indexes (CreateIndexes and the full-text index) before the commit.
  Database& Contents() { return database_; }
  // Commits the transaction and makes the file durable; throws Error when it
  // fails. A file never committed ends with its connection, unfinished.
  void Commit();

 private:
  Database database_;
};

}  // namespace kalvoro
