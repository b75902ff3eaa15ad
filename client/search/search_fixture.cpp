/*
 * Puts an index and a searcher on top of a test encyclopedia, so that a test can write articles
 * and ask for titles in one line each.
 */
#include "search/search_fixture.h"

#include "store/store.h"

namespace kalvoro::search {

// The index is finished over the empty store, so later writes reach it without another BuildIndex;
// after Index().Clear() a build is needed again.
SearchFixture::SearchFixture() : index_(std::make_unique<SearchIndex>(Data())) { BuildIndex(); }

SearchFixture::~SearchFixture() {
  // The searcher and the index go while encyclopedia_, whose database they use, still exists.
  searcher_.reset();
  index_.reset();
}

void SearchFixture::Put(int64_t id, std::string_view title, std::string_view text, bool redirect) {
  encyclopedia_.Put(kalvoro::testing::PlainArticle(id, title, text, redirect));
}

void SearchFixture::Remove(int64_t id) { encyclopedia_.RemoveArticle(id); }

void SearchFixture::PutPicture(int64_t id, std::string_view caption, bool loaded) {
  encyclopedia_.Put(kalvoro::testing::PlainPicture(id, caption, loaded));
}

void SearchFixture::RemovePicture(int64_t id) { encyclopedia_.RemovePicture(id); }

void SearchFixture::BuildIndex() {
  BuildToEnd to_end;
  index_->Build(to_end);
}

Searcher& SearchFixture::Search() {
  // Opened at the first search and then kept for the later ones.
  if (!searcher_) searcher_ = std::make_unique<Searcher>(DatabasePath());
  return *searcher_;
}

std::vector<std::string> SearchFixture::Titles(std::string_view query, int limit) {
  std::vector<std::string> titles;
  for (const SearchHit& hit : Search().Find(query, limit).hits) titles.push_back(hit.title);
  return titles;
}

}  // namespace kalvoro::search
