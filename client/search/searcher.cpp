/*
 * Turns a typed query into ranked hits with marked snippets. Find reads the query into stems and a
 * match expression, has the reader's index ranked for it, then loads the texts of the hits it
 * keeps and cuts a snippet from each. ArticleTitled picks the article to put first by its exact
 * title, and TitleIsQuery is the fallback that compares stems once titles are loaded. Hits and
 * texts travel as parallel lists, so a step that reorders one must reorder the other.
 */
#include "search/searcher.h"

#include <algorithm>
#include <optional>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "render/redirects.h"
#include "search/language.h"
#include "search/snippet.h"
#include "search/text_rank.h"
#include "search/word_stems.h"
#include "store/search_reader.h"
#include "store/store.h"

namespace kalvoro::search {
namespace {

using namespace literals;

std::string Joined(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

}  // namespace

Searcher::Searcher(const std::string& database_path)
    : reader_(std::make_unique<SearchReader>(database_path, Language())), stems_(std::make_unique<WordStems>()) {}

Searcher::~Searcher() = default;

void Searcher::Interrupt() { reader_->Interrupt(); }

// The words are joined by single spaces and upper-cased before the lookup, so "большой колокол" is
// sought as "БОЛЬШОЙ КОЛОКОЛ".
std::optional<int64_t> Searcher::ArticleTitled(const std::vector<std::string>& words) {
  const std::optional<Article> article =
      ArticleLedTo(reader_->Articles(), UpperCase(Utf8ToCp1251Lossy(Joined(words))));
  if (!article) return std::nullopt;
  return article->id;
}

bool Searcher::TitleIsQuery(std::string_view title, const ReadQuery& query) {
  std::vector<std::string> title_stems;
  stems_->ForEachWord(title, [&](const Word& word) {
    title_stems.emplace_back(word.stem);
    return true;
  });
  // Stems are compared place by place, so a title with an extra word, or with the same words in
  // another order, is not the query.
  if (title_stems.size() != query.marked.size()) return false;
  for (size_t i = 0; i < title_stems.size(); ++i)
    if (!query.marked[i].Matches(title_stems[i])) return false;
  return true;
}

SearchResult Searcher::Find(std::string_view text, int limit) {
  SearchResult result;
  const ReadQuery query = ReadSearchQuery(text, *stems_);
  if (!query.error.empty()) {
    result.error = query.error;
    return result;
  }
  result.marked = query.marked;
  ReadTransaction transaction(reader_->Articles());
  const SearchReader::IndexState state = reader_->State();
  if (state == SearchReader::IndexState::kMissing) {
    result.error = "Указатель для поиска по тексту ещё не построен."_cp;
    return result;
  }
  // An index still being built is searched all the same; this flag tells the caller that hits may
  // be lacking.
  result.index_complete = state == SearchReader::IndexState::kComplete;

  RankRequest request{query.match, query.groups, limit, std::nullopt};
  // The article titled with the query in some form, or where a redirect of
  // that title leads, goes first.
  if (query.plain) request.titled = ArticleTitled(query.words);
  Ranking ranking = RankHits(*reader_, request);
  result.total = ranking.total;
  std::vector<RankedHit>& ordered = ranking.best;
  if (request.titled && !ranking.titled_found && limit > 0) {
    // Titled with the query without holding its words: shown all the same.
    ordered.insert(ordered.begin(), RankedHit{*request.titled, true});
    ++result.total;
    // With a limit of 50 and 50 ranked hits, the insertion makes 51 and the last one drops out,
    // while the total still grows by one.
    if (static_cast<int>(ordered.size()) > limit) ordered.pop_back();
  }

  std::vector<int64_t> ids;
  for (const RankedHit& hit : ordered) ids.push_back(hit.id);
  std::vector<SearchReader::IndexedText> indexed = reader_->TextsOf(ids);
  struct Shown {
    std::string title;  // UTF-8
    Snippet snippet;
  };
  std::vector<Shown> texts;
  // Pairs texts with hits by index, which relies on TextsOf answering in the order of the ids.
  for (size_t i = 0; i < ordered.size(); ++i)
    texts.push_back({std::move(indexed[i].title), MakeSnippet(indexed[i].body, ordered[i].in_text, *stems_)});
  // The scan ends at the first hit without the words in its title, so a match further down is not
  // looked for.
  if (query.plain && !request.titled) {
    // Else a title that is the query in another form of its words.
    for (size_t i = 0; i < ordered.size() && ordered[i].in_title; ++i) {
      if (!TitleIsQuery(texts[i].title, query)) continue;
      // Moves hit i to the front and shifts those before it down by one: A B C with i = 2 becomes
      // C A B. Both lists turn alike, or snippets would land on the wrong articles.
      std::rotate(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(i),
                  texts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      std::rotate(ordered.begin(), ordered.begin() + static_cast<std::ptrdiff_t>(i),
                  ordered.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      break;
    }
  }
  for (size_t i = 0; i < ordered.size(); ++i) {
    SearchHit& hit = result.hits.emplace_back();
    hit.id = ordered[i].id;
    hit.rank = static_cast<int>(i) + 1;
    hit.title = Utf8ToCp1251Lossy(texts[i].title);
    hit.snippet = std::move(texts[i].snippet.text);
    hit.marks = std::move(texts[i].snippet.marks);
  }
  return result;
}

}  // namespace kalvoro::search
