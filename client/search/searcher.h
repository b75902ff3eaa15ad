// Answers search queries over the index through a reader of its own
// (store/search_reader.h), so that a thread other than the store's can search
// while the store is in use.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "search/query_reader.h"

namespace kalvoro {
class SearchReader;
}

namespace kalvoro::search {

class WordStems;

struct SearchHit {
  int64_t id = 0;
  int rank = 0;          // 1 for the first hit
  std::string title;     // cp1251
  std::string snippet;   // cp1251, one line
  // Byte ranges of the snippet that are matched words.
  std::vector<std::pair<size_t, size_t>> marks;
};

struct SearchResult {
  std::string error;  // cp1251: the query cannot be read (no hits then)
  int64_t total = 0;  // articles found; hits holds the first of them
  std::vector<SearchHit> hits;
  std::vector<MarkedStem> marked;  // what to mark in a found page
  bool index_complete = true;      // false while the index is being built
};

class Searcher {
 public:
  // Opens the database file; throws Error when it cannot be read.
  explicit Searcher(const std::string& database_path);
  ~Searcher();
  Searcher(const Searcher&) = delete;
  Searcher& operator=(const Searcher&) = delete;

  // The query in UTF-8. Order: the article whose title is the query (or
  // where a redirect of that title leads), the articles with the words in
  // the title, then the others by BM25 over the text, the title weighing
  // more (see RankHits). Throws Error when the database fails or Interrupt() stopped it.
  SearchResult Find(std::string_view query, int limit);

  // Stops a Find running on another thread.
  void Interrupt();

 private:
  std::optional<int64_t> ArticleTitled(const std::vector<std::string>& words);
  bool TitleIsQuery(std::string_view title, const ReadQuery& query);

  std::unique_ptr<SearchReader> reader_;
  std::unique_ptr<WordStems> stems_;
};

}  // namespace kalvoro::search
