// Fills the tables of a database being made (from sources, or by tests):
// plain inserts of new records, faster than the store's writes and without
// their checks. The caller holds the transaction.
#pragma once

#include "store/statement.h"
#include "store/store.h"

namespace kalvoro {

class Database;

class BulkInsert {
 public:
  explicit BulkInsert(Database& database);
  BulkInsert(const BulkInsert&) = delete;
  BulkInsert& operator=(const BulkInsert&) = delete;

  // Throws Error when the record's ID is taken.
  void Add(const Article& article);
  void Add(const Picture& picture);

 private:
  Statement article_;
  Statement text_;
  Statement picture_;
};

}  // namespace kalvoro
