// Holds one read transaction on the encyclopedia's database for the length of
// a page build, so the many lookups of a page share one lock instead of taking
// and releasing the file lock for every statement.
#pragma once

#include <sqlite3.h>

namespace kalvoro {

class TData;

class ReadScope {
 public:
  explicit ReadScope(TData& data);
  ~ReadScope();
  ReadScope(const ReadScope&) = delete;
  ReadScope& operator=(const ReadScope&) = delete;

 private:
  // Null when a transaction was already open: the caller's stays in charge.
  sqlite3* db_ = nullptr;
};

}  // namespace kalvoro
