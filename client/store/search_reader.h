// What a search reads of the store's file, on a connection of its own, so
// that a thread other than the store's (the search worker) can search while
// the store is in use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/flush_failure_reporter.h"
#include "store/full_text_language.h"
#include "store/store.h"

namespace kalvoro {

class DocumentLengths;

class SearchReader {
 public:
  // Opens the file; throws Error when it cannot be read.
  SearchReader(const std::string& database_path, const FullTextLanguage& language);
  ~SearchReader();
  SearchReader(const SearchReader&) = delete;
  SearchReader& operator=(const SearchReader&) = delete;

  // The articles as this connection reads them. One query's reads go inside
  // a ReadTransaction of it, so that they see one state of the file.
  Store& Articles() { return store_; }

  enum class IndexState { kMissing, kBuilding, kComplete };
  IndexState State();

  // Hands each hit of the FTS5 query `match` to the ranker. Throws Error
  // when the query fails or Interrupt() stopped it.
  void ReadHits(std::string_view match, HitRanker& ranker);

  // An indexed article as the index reads it (UTF-8): title and page text;
  // both empty for an article the index does not hold.
  struct IndexedText {
    std::string title;
    std::string body;
  };
  std::vector<IndexedText> TextsOf(const std::vector<int64_t>& ids);

  // Stops a read running on another thread.
  void Interrupt();

 private:
  // The reader never writes: a write failure is never reported.
  class NoWrites : public FlushFailureReporter {
    void ReportFlushFailure(const std::string&) override {}
  } no_writes_;
  Store store_;
  std::unique_ptr<DocumentLengths> lengths_;
};

}  // namespace kalvoro
