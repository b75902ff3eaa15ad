#include "search/searcher.h"

#include <algorithm>
#include <optional>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "store/database.h"
#include "text/error.h"
#include "render/links.h"
#include "search/document_lengths.h"
#include "search/snippet.h"
#include "search/sql_functions.h"
#include "search/text_rank.h"
#include "search/word_stems.h"
#include "store/statement.h"
#include "store/store.h"

namespace kalvoro::search {
namespace {

using namespace literals;

// Redirects leading to redirects are followed this far.
constexpr int kRedirectHops = 8;

std::string Joined(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

}  // namespace

Searcher::Searcher(const std::string& database_path)
    : database_(std::make_unique<Database>(Database::Open(database_path))),
      stems_(std::make_unique<WordStems>()),
      lengths_(std::make_unique<DocumentLengths>()) {
  RegisterSearchFunctions(*database_);
}

Searcher::~Searcher() = default;

void Searcher::Interrupt() { database_->Interrupt(); }

std::optional<int64_t> Searcher::ArticleTitled(const std::vector<std::string>& words) {
  std::string title = UpperCase(Utf8ToCp1251Lossy(Joined(words)));
  Statement lookup(*database_, "SELECT id, redirect FROM articles WHERE title = ? ORDER BY id LIMIT 1");
  Statement text(*database_, "SELECT text FROM article_texts WHERE id = ?");
  for (int hop = 0; hop < kRedirectHops; ++hop) {
    lookup.BindText(1, Cp1251ToUtf8(title));
    if (!lookup.Step()) return std::nullopt;
    const int64_t id = lookup.ColumnInteger(0);
    if (lookup.ColumnText(1) != "1") return id;
    lookup.Reset();
    text.BindInteger(1, id);
    if (!text.Step()) return std::nullopt;
    std::optional<std::string> target = FirstLinkTarget(Utf8ToCp1251Lossy(text.ColumnText(0)));
    text.Reset();
    if (!target) return std::nullopt;
    title = std::move(*target);
  }
  return std::nullopt;
}

bool Searcher::TitleIsQuery(std::string_view title, const ReadQuery& query) {
  std::vector<std::string> title_stems;
  stems_->ForEachWord(title, [&](const Word& word) {
    title_stems.emplace_back(word.stem);
    return true;
  });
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
  Database& database = *database_;
  // Every statement below ends before the transaction does.
  ReadTransaction transaction(database);
  Statement has_index(database, "SELECT 1 FROM sqlite_schema WHERE name = 'search_state'");
  if (!has_index.Step()) {
    result.error = "Указатель для поиска по тексту ещё не построен."_cp;
    return result;
  }

  Statement state(database, "SELECT next_id = 9223372036854775807 FROM search_state");
  result.index_complete = state.Step() && state.ColumnInteger(0) == 1;
  lengths_->Refresh(database);

  RankRequest request{query.match, query.groups, limit, std::nullopt};
  // The article titled with the query in some form, or where a redirect of
  // that title leads, goes first.
  if (query.plain) request.titled = ArticleTitled(query.words);
  Ranking ranking = RankHits(database, request, *lengths_);
  result.total = ranking.total;
  std::vector<RankedHit>& ordered = ranking.best;
  if (request.titled && !ranking.titled_found && limit > 0) {
    // Titled with the query without holding its words: shown all the same.
    ordered.insert(ordered.begin(), RankedHit{*request.titled, true});
    ++result.total;
    if (static_cast<int>(ordered.size()) > limit) ordered.pop_back();
  }

  Statement shown(database, "SELECT title, body FROM search_source WHERE id = ?");
  struct Shown {
    std::string title;  // UTF-8
    Snippet snippet;
  };
  std::vector<Shown> texts;
  for (const RankedHit& hit : ordered) {
    shown.BindInteger(1, hit.id);
    Shown& text = texts.emplace_back();
    if (shown.Step()) {
      text.title = shown.ColumnText(0);
      text.snippet = MakeSnippet(shown.ColumnText(1), hit.in_text, *stems_);
    }
    shown.Reset();
  }
  if (query.plain && !request.titled) {
    // Else a title that is the query in another form of its words.
    for (size_t i = 0; i < ordered.size() && ordered[i].in_title; ++i) {
      if (!TitleIsQuery(texts[i].title, query)) continue;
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
