#include "search/text_rank.h"

#include <sqlite3.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <queue>
#include <vector>

#include "text/error.h"

namespace kalvoro::search {
namespace {

constexpr const char* kFunctionName = "kalvoro_rank";
// BM25's constants as FTS5 has them.
constexpr double kK1 = 1.2;
constexpr double kB = 0.75;
constexpr double kColumnWeights[] = {10.0, 1.0};  // title, text
// The rank of a hit left unscored: after every scored one (those are <= 0).
constexpr double kUnscored = 1.0;

// What one query keeps from hit to hit.
struct QueryRank {
  int best = 0;
  std::vector<double> idf;  // per scored phrase
  double average_length = 0;
  // The scores of the best hits so far, the worst of them on top.
  std::priority_queue<double, std::vector<double>, std::greater<>> kept;
};

int CountHit(const Fts5ExtensionApi*, Fts5Context*, void* hits) {
  ++*static_cast<int64_t*>(hits);
  return SQLITE_OK;
}

// The query's figures, as FTS5's bm25 takes them.
int Prepare(const Fts5ExtensionApi* api, Fts5Context* fts, int phrases, QueryRank& rank) {
  sqlite3_int64 rows = 0;
  sqlite3_int64 tokens = 0;
  int rc = api->xRowCount(fts, &rows);
  if (rc == SQLITE_OK) rc = api->xColumnTotalSize(fts, -1, &tokens);
  if (rc != SQLITE_OK) return rc;
  rank.average_length = rows > 0 ? static_cast<double>(tokens) / static_cast<double>(rows) : 1.0;
  rank.idf.assign(static_cast<size_t>(phrases), 1.0);
  if (phrases == 1) return SQLITE_OK;
  for (int phrase = 0; phrase < phrases; ++phrase) {
    int64_t hits = 0;
    rc = api->xQueryPhrase(fts, phrase, &hits, CountHit);
    if (rc != SQLITE_OK) return rc;
    const double idf = std::log((static_cast<double>(rows - hits) + 0.5) / (static_cast<double>(hits) + 0.5));
    rank.idf[static_cast<size_t>(phrase)] = idf > 0.0 ? idf : 1e-6;
  }
  return SQLITE_OK;
}

double Score(const QueryRank& rank, const std::vector<double>& frequency, double length) {
  double score = 0;
  for (size_t i = 0; i < frequency.size(); ++i)
    score += rank.idf[i] * (frequency[i] * (kK1 + 1.0)) /
             (frequency[i] + kK1 * (1.0 - kB + kB * length / rank.average_length));
  return score;
}

void Rank(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* context, int arguments,
          sqlite3_value** values) {
  if (arguments != 2) {
    sqlite3_result_error(context, "kalvoro_rank(table, wanted_phrases, best)", -1);
    return;
  }
  try {
    auto* rank = static_cast<QueryRank*>(api->xGetAuxdata(fts, 0));
    if (!rank) {
      const int phrases = std::min(sqlite3_value_int(values[0]), api->xPhraseCount(fts));
      auto owned = std::make_unique<QueryRank>();
      owned->best = sqlite3_value_int(values[1]);
      if (const int rc = Prepare(api, fts, phrases, *owned); rc != SQLITE_OK) return sqlite3_result_error_code(context, rc);
      rank = owned.get();
      if (const int rc = api->xSetAuxdata(fts, owned.release(), [](void* p) { delete static_cast<QueryRank*>(p); });
          rc != SQLITE_OK)
        return sqlite3_result_error_code(context, rc);
    }
    int instances = 0;
    if (const int rc = api->xInstCount(fts, &instances); rc != SQLITE_OK) return sqlite3_result_error_code(context, rc);
    std::vector<double> frequency(rank->idf.size(), 0.0);
    for (int i = 0; i < instances; ++i) {
      int phrase = 0;
      int column = 0;
      int offset = 0;
      if (const int rc = api->xInst(fts, i, &phrase, &column, &offset); rc != SQLITE_OK)
        return sqlite3_result_error_code(context, rc);
      if (phrase < static_cast<int>(frequency.size()) && column < 2)
        frequency[static_cast<size_t>(phrase)] += kColumnWeights[column];
    }
    const bool full = static_cast<int>(rank->kept.size()) >= rank->best;
    // No article is shorter than none: the score it could reach at most.
    if (full && (rank->best <= 0 || Score(*rank, frequency, 0.0) <= rank->kept.top()))
      return sqlite3_result_double(context, kUnscored);
    int length = 0;
    if (const int rc = api->xColumnSize(fts, -1, &length); rc != SQLITE_OK)
      return sqlite3_result_error_code(context, rc);
    const double score = Score(*rank, frequency, static_cast<double>(length));
    if (full && score <= rank->kept.top()) return sqlite3_result_double(context, kUnscored);
    rank->kept.push(score);
    if (static_cast<int>(rank->kept.size()) > rank->best) rank->kept.pop();
    sqlite3_result_double(context, -score);
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(context);
  }
}

}  // namespace

void RegisterTextRank(fts5_api* api) {
  if (api->xCreateFunction(api, kFunctionName, nullptr, Rank, nullptr) != SQLITE_OK)
    throw Error("FTS5 refused the rank function");
}

}  // namespace kalvoro::search
