// A program folder with a store and its search index, for the search tests.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "search/search_index.h"
#include "search/searcher.h"
#include "store/program_folder.h"
#include "testing/test_encyclopedia.h"

namespace kalvoro::search {

class SearchFixture {
 public:
  SearchFixture();
  ~SearchFixture();

  // Stores an article (cp1251 title and markup) in its own transaction.
  void Put(int64_t id, std::string_view title, std::string_view text, bool redirect = false);
  void Remove(int64_t id);
  // A picture record (cp1251 caption), downloaded unless told otherwise.
  void PutPicture(int64_t id, std::string_view caption, bool loaded = true);
  void RemovePicture(int64_t id);
  // Builds what the index does not cover yet.
  void BuildIndex();
  // Titles of the hits (cp1251) of a UTF-8 query.
  std::vector<std::string> Titles(std::string_view query, int limit = 50);

  std::string DatabasePath() const { return encyclopedia_.DatabasePath(); }
  ProgramFolder& Data() { return encyclopedia_.Data(); }
  SearchIndex& Index() { return *index_; }
  Searcher& Search();

 private:
  kalvoro::testing::TestEncyclopedia encyclopedia_;
  std::unique_ptr<SearchIndex> index_;
  std::unique_ptr<Searcher> searcher_;
};

// A cp1251 literal as a std::string, for comparisons.
inline std::string Cp(std::string_view text) { return std::string(text); }

// Builds to the end.
class BuildToEnd : public BuildProgress {
 public:
  bool Continue(int64_t, int64_t) override { return true; }
};

}  // namespace kalvoro::search
