#include "search/text_rank.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

#include "search/document_lengths.h"
#include "store/statement.h"
#include "text/error.h"

namespace kalvoro::search {
namespace {

// kalvoro_rank(search_index, pass): ranks the current hit into the pass.
constexpr const char* kFunctionName = "kalvoro_rank";
constexpr const char* kPassType = "kalvoro_rank_pass";
// BM25's constants as FTS5 has them.
constexpr double kK1 = 1.2;
constexpr double kB = 0.75;
constexpr double kColumnWeights[] = {10.0, 1.0};  // title, text
constexpr int kTitleColumn = 0;
constexpr int kTextColumn = 1;

// Whether `a` is shown before `b`.
bool Before(const RankedHit& a, const RankedHit& b) {
  if (a.titled != b.titled) return a.titled;
  if (a.in_title != b.in_title) return a.in_title;
  if (a.score != b.score) return a.score > b.score;
  return a.id < b.id;
}

// What one query keeps from hit to hit.
struct RankPass {
  const RankRequest& request;
  const DocumentLengths& lengths;
  int scored = 0;  // the wanted phrases
  bool prepared = false;
  std::vector<double> idf;          // per scored phrase
  std::vector<int> phrase_words;    // per scored phrase
  double average_length = 1.0;
  Ranking ranking;  // `best` as a heap, the last shown on top
  // Per hit, reused.
  std::vector<double> frequency;
  std::vector<bool> titled_phrase;
  std::vector<MatchedWords> in_text;
};

int CountHit(const Fts5ExtensionApi*, Fts5Context*, void* hits) {
  ++*static_cast<int64_t*>(hits);
  return SQLITE_OK;
}

// The query's figures, as FTS5's bm25 takes them. With a single scored
// phrase every hit shares its IDF, which is therefore left out.
int Prepare(const Fts5ExtensionApi* api, Fts5Context* fts, RankPass& pass) {
  sqlite3_int64 rows = 0;
  sqlite3_int64 tokens = 0;
  int rc = api->xRowCount(fts, &rows);
  if (rc == SQLITE_OK) rc = api->xColumnTotalSize(fts, -1, &tokens);
  if (rc != SQLITE_OK) return rc;
  if (rows > 0) pass.average_length = static_cast<double>(tokens) / static_cast<double>(rows);
  pass.scored = std::min(std::accumulate(pass.request.groups.begin(), pass.request.groups.end(), 0),
                         api->xPhraseCount(fts));
  const auto scored = static_cast<size_t>(pass.scored);
  pass.idf.assign(scored, 1.0);
  pass.phrase_words.resize(scored);
  for (int phrase = 0; phrase < pass.scored; ++phrase) {
    pass.phrase_words[static_cast<size_t>(phrase)] = std::max(api->xPhraseSize(fts, phrase), 1);
    if (pass.scored == 1) continue;
    int64_t hits = 0;
    rc = api->xQueryPhrase(fts, phrase, &hits, CountHit);
    if (rc != SQLITE_OK) return rc;
    const double idf = std::log((static_cast<double>(rows - hits) + 0.5) / (static_cast<double>(hits) + 0.5));
    pass.idf[static_cast<size_t>(phrase)] = idf > 0.0 ? idf : 1e-6;
  }
  pass.prepared = true;
  return SQLITE_OK;
}

double Score(const RankPass& pass, double length) {
  double score = 0;
  for (size_t i = 0; i < pass.frequency.size(); ++i)
    score += pass.idf[i] * (pass.frequency[i] * (kK1 + 1.0)) /
             (pass.frequency[i] + kK1 * (1.0 - kB + kB * length / pass.average_length));
  return score;
}

// Whether every group of alternatives has a phrase in the title.
bool WantedInTitle(const RankPass& pass) {
  size_t phrase = 0;
  for (int size : pass.request.groups) {
    bool found = false;
    for (int i = 0; i < size && phrase < pass.titled_phrase.size(); ++i, ++phrase)
      found = found || pass.titled_phrase[phrase];
    if (!found) return false;
  }
  return true;
}

int RankHit(const Fts5ExtensionApi* api, Fts5Context* fts, RankPass& pass) {
  if (!pass.prepared)
    if (const int rc = Prepare(api, fts, pass); rc != SQLITE_OK) return rc;
  Ranking& ranking = pass.ranking;
  ++ranking.total;
  int instances = 0;
  if (const int rc = api->xInstCount(fts, &instances); rc != SQLITE_OK) return rc;
  pass.frequency.assign(static_cast<size_t>(pass.scored), 0.0);
  pass.titled_phrase.assign(static_cast<size_t>(pass.scored), false);
  pass.in_text.clear();
  for (int i = 0; i < instances; ++i) {
    int phrase = 0;
    int column = 0;
    int offset = 0;
    if (const int rc = api->xInst(fts, i, &phrase, &column, &offset); rc != SQLITE_OK) return rc;
    if (phrase >= pass.scored || column > kTextColumn) continue;
    const auto at = static_cast<size_t>(phrase);
    pass.frequency[at] += kColumnWeights[column];
    if (column == kTitleColumn) pass.titled_phrase[at] = true;
    else pass.in_text.push_back({offset, offset + pass.phrase_words[at] - 1, phrase});
  }
  RankedHit hit;
  hit.id = api->xRowid(fts);
  hit.titled = pass.request.titled == hit.id;
  ranking.titled_found = ranking.titled_found || hit.titled;
  hit.in_title = WantedInTitle(pass);
  std::optional<uint32_t> length = pass.lengths.Of(hit.id);
  if (!length) {
    int read = 0;
    if (const int rc = api->xColumnSize(fts, -1, &read); rc != SQLITE_OK) return rc;
    length = static_cast<uint32_t>(read);
  }
  hit.score = Score(pass, static_cast<double>(*length));
  std::vector<RankedHit>& best = ranking.best;
  const auto best_count = static_cast<size_t>(std::max(pass.request.best, 0));
  if (best.size() >= best_count) {
    if (best.empty() || !Before(hit, best.front())) return SQLITE_OK;
    std::pop_heap(best.begin(), best.end(), Before);
    best.pop_back();
  }
  hit.in_text = pass.in_text;
  best.push_back(std::move(hit));
  std::push_heap(best.begin(), best.end(), Before);
  return SQLITE_OK;
}

void Rank(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* context, int arguments,
          sqlite3_value** values) {
  auto* pass = arguments == 1 ? static_cast<RankPass*>(sqlite3_value_pointer(values[0], kPassType)) : nullptr;
  if (!pass) {
    sqlite3_result_error(context, "kalvoro_rank(table, pass)", -1);
    return;
  }
  try {
    if (const int rc = RankHit(api, fts, *pass); rc != SQLITE_OK) sqlite3_result_error_code(context, rc);
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(context);
  }
}

}  // namespace

Ranking RankHits(Database& database, const RankRequest& request, const DocumentLengths& lengths) {
  RankPass pass{request, lengths};
  Statement hits(database, std::string("SELECT ") + kFunctionName +
                               "(search_index, ?) FROM search_index WHERE search_index MATCH ?");
  hits.BindPointer(1, &pass, kPassType);
  hits.BindText(2, request.match);
  while (hits.Step()) {
  }
  std::sort_heap(pass.ranking.best.begin(), pass.ranking.best.end(), Before);
  return std::move(pass.ranking);
}

void RegisterTextRank(fts5_api* api) {
  if (api->xCreateFunction(api, kFunctionName, nullptr, Rank, nullptr) != SQLITE_OK)
    throw Error("FTS5 refused the rank function");
}

}  // namespace kalvoro::search
