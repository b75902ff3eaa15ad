#include "search/searcher.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "store/database.h"
#include "text/error.h"
#include "render/links.h"
#include "search/sql_functions.h"
#include "search/word_stems.h"
#include "store/statement.h"

namespace kalvoro::search {
namespace {

using namespace literals;

constexpr char kMarkOpen = '\x02';
constexpr char kMarkClose = '\x03';
// Words a snippet holds around its matches.
constexpr int kSnippetWords = 12;
// Redirects leading to redirects are followed this far.
constexpr int kRedirectHops = 8;
constexpr size_t kOpeningBytes = 160;

// Snippet text (UTF-8 with marks) -> one cp1251 line and its marked ranges.
void ReadSnippet(std::string_view marked, SearchHit& hit) {
  const std::string text = Utf8ToCp1251Lossy(marked);
  size_t open = 0;
  bool space = false;
  for (char c : text) {
    if (c == kMarkOpen) {
      open = hit.snippet.size();
    } else if (c == kMarkClose) {
      hit.marks.emplace_back(open, hit.snippet.size());
    } else if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
      if (!space && !hit.snippet.empty()) hit.snippet += ' ';
      space = true;
      continue;
    } else {
      hit.snippet += c;
    }
    space = false;
  }
  while (!hit.snippet.empty() && hit.snippet.back() == ' ') hit.snippet.pop_back();
}

std::string Joined(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

}  // namespace

Searcher::Searcher(const std::string& database_path)
    : database_(std::make_unique<Database>(Database::Open(database_path))), stems_(std::make_unique<WordStems>()) {
  RegisterSearchFunctions(*database_);
}

Searcher::~Searcher() = default;

void Searcher::Interrupt() { database_->Interrupt(); }

std::vector<Searcher::Hit> Searcher::Matches(const std::string& match, int phrases, int limit) {
  // The best hits by their IDs alone, then the titles and snippets of those.
  Statement ranked(*database_,
                   "SELECT rowid FROM search_index WHERE search_index MATCH ? "
                   "ORDER BY kalvoro_rank(search_index, ?, ?) LIMIT ?");
  ranked.BindText(1, match);
  ranked.BindInteger(2, phrases);
  ranked.BindInteger(3, limit);
  ranked.BindInteger(4, limit);
  Statement shown(*database_, std::string("SELECT title, snippet(search_index, 1, char(2), char(3), '…', ") +
                                  std::to_string(kSnippetWords) +
                                  ") FROM search_index WHERE search_index MATCH ? AND rowid = ?");
  std::vector<Hit> hits;
  while (ranked.Step()) {
    const int64_t id = ranked.ColumnInteger(0);
    shown.BindText(1, match);
    shown.BindInteger(2, id);
    if (shown.Step()) hits.push_back({id, std::string(shown.ColumnText(0)), std::string(shown.ColumnText(1))});
    shown.Reset();
  }
  return hits;
}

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
    if (title_stems[i] != query.marked[i].stem) return false;
  return true;
}

Searcher::Hit Searcher::Opening(int64_t id) {
  Statement query(*database_, "SELECT title, body FROM search_source WHERE id = ?");
  query.BindInteger(1, id);
  if (!query.Step()) return {id, {}, {}};
  std::string_view text = query.ColumnText(1);
  text = text.substr(0, std::min(text.size(), kOpeningBytes));
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.remove_suffix(1);
  if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0) text.remove_suffix(1);
  return {id, std::string(query.ColumnText(0)),
          std::string(text) + (query.ColumnText(1).size() > text.size() ? "…" : "")};
}

SearchHit Searcher::MakeHit(const Hit& hit, int rank) {
  SearchHit result;
  result.id = hit.id;
  result.rank = rank;
  result.title = Utf8ToCp1251Lossy(hit.title);
  ReadSnippet(hit.snippet, result);
  return result;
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
  Statement has_index(database, "SELECT 1 FROM sqlite_schema WHERE name = 'search_state'");
  if (!has_index.Step()) {
    result.error = "Указатель для поиска по тексту ещё не построен."_cp;
    return result;
  }
  database.Exec("BEGIN");
  struct EndRead {
    Database& database;
    ~EndRead() { database.TryExec("COMMIT"); }
  } end_read{database};

  Statement state(database, "SELECT next_id = 9223372036854775807 FROM search_state");
  result.index_complete = state.Step() && state.ColumnInteger(0) == 1;
  Statement count(database, "SELECT count(*) FROM search_index WHERE search_index MATCH ?");
  count.BindText(1, query.match);
  count.Step();
  result.total = count.ColumnInteger(0);

  std::vector<Hit> ordered;
  auto listed = [&](int64_t id) {
    return std::any_of(ordered.begin(), ordered.end(), [id](const Hit& hit) { return hit.id == id; });
  };
  std::vector<Hit> in_title = Matches("(" + query.match + ") AND " + query.title_match, query.phrases, limit);
  if (query.plain) {
    // The article titled with the query in some form, or where a redirect of
    // that title leads.
    std::optional<int64_t> titled = ArticleTitled(query.words);
    for (const Hit& hit : in_title)
      if (!titled && TitleIsQuery(hit.title, query)) titled = hit.id;
    if (titled) {
      auto found = std::find_if(in_title.begin(), in_title.end(), [&](const Hit& hit) { return hit.id == *titled; });
      if (found != in_title.end()) {
        ordered.push_back(std::move(*found));
        in_title.erase(found);
      } else {
        ordered.push_back(Opening(*titled));
        Statement matches(database,
                          "SELECT 1 FROM search_index WHERE search_index MATCH ? AND rowid = ?");
        matches.BindText(1, query.match);
        matches.BindInteger(2, *titled);
        if (!matches.Step()) ++result.total;
      }
    }
  }
  for (Hit& hit : in_title) ordered.push_back(std::move(hit));
  if (static_cast<int>(ordered.size()) < limit) {
    for (Hit& hit : Matches(query.match, query.phrases, limit + static_cast<int>(ordered.size()))) {
      if (static_cast<int>(ordered.size()) >= limit) break;
      if (!listed(hit.id)) ordered.push_back(std::move(hit));
    }
  }
  if (static_cast<int>(ordered.size()) > limit) ordered.resize(static_cast<size_t>(limit));
  for (size_t i = 0; i < ordered.size(); ++i) result.hits.push_back(MakeHit(ordered[i], static_cast<int>(i) + 1));
  return result;
}

}  // namespace kalvoro::search
