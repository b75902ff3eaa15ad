#include "search/search_fixture.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "store/database.h"
#include "store/store.h"

namespace kalvoro::search {

class SearchFixture::Reporter : public FlushFailureReporter {
 public:
  void ReportFlushFailure(const std::string& message) override { ADD_FAILURE() << message; }
};

SearchFixture::SearchFixture() : reporter_(std::make_unique<Reporter>()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kalvoro-search-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  folder_ = pattern;
  std::filesystem::create_directories(folder_ / "DB");
  Database::Create(DatabasePath());
  data_ = std::make_unique<ProgramFolder>(folder_.string(), *reporter_);
  index_ = std::make_unique<SearchIndex>(*data_);
  BuildIndex();
}

SearchFixture::~SearchFixture() {
  searcher_.reset();
  index_.reset();
  data_.reset();
  std::filesystem::remove_all(folder_);
}

void SearchFixture::Put(int64_t id, std::string_view title, std::string_view text, bool redirect) {
  Article article;
  article.id = id;
  article.version = id;
  article.redirect = redirect;
  article.title = title;
  article.time = "2020-01-01 00:00";
  article.prefix_type = 0;
  article.text = text;
  Store& store = data_->GetStore();
  WriteTransaction transaction(store);
  store.Upsert(article);
  transaction.Commit();
}

void SearchFixture::Remove(int64_t id) {
  Store& store = data_->GetStore();
  WriteTransaction transaction(store);
  store.DeleteArticle(id);
  transaction.Commit();
}

void SearchFixture::BuildIndex() {
  BuildToEnd to_end;
  index_->Build(to_end);
}

Searcher& SearchFixture::Search() {
  if (!searcher_) searcher_ = std::make_unique<Searcher>(DatabasePath());
  return *searcher_;
}

std::vector<std::string> SearchFixture::Titles(std::string_view query, int limit) {
  std::vector<std::string> titles;
  for (const SearchHit& hit : Search().Find(query, limit).hits) titles.push_back(hit.title);
  return titles;
}

}  // namespace kalvoro::search
