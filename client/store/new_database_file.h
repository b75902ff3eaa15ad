// A database file written from nothing in one transaction (an encyclopedia
// read from its sources). Until the commit it keeps no journal and syncs
// nothing: a half-written file is thrown away, never opened. Its indexes are
// made once at the end, which is faster than keeping them up record by
// record. Once committed the file is durable and keeps a write-ahead log, as
// the client opens it.
#pragma once

#include <optional>
#include <string>

#include "store/bulk_insert.h"
#include "store/database.h"
#include "store/full_text_language.h"

namespace kalvoro {

class NewDatabaseFile {
 public:
  // Creates `path` without indexes and opens the transaction; throws Error
  // when `path` exists or cannot be made.
  explicit NewDatabaseFile(const std::string& path);
  NewDatabaseFile(const NewDatabaseFile&) = delete;
  NewDatabaseFile& operator=(const NewDatabaseFile&) = delete;

  // Throws Error when the record's ID is taken.
  void Add(const Article& article) { insert_->Add(article); }
  void Add(const Picture& picture) { insert_->Add(picture); }
  // Makes the indexes, the full-text one in `language` among them, commits
  // the transaction and makes the file durable; throws Error when it fails.
  // A file never committed ends with its connection, unfinished.
  void Commit(const FullTextLanguage& language);

 private:
  Database database_;
  std::optional<BulkInsert> insert_;
};

}  // namespace kalvoro
