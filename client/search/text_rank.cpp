/*
 * Ranks the hits of a full-text query in one pass and keeps only the best of them. RankHits hands
 * a RankPass to the reader, whose Take scores one hit at a time; the first hit also triggers
 * Prepare, which fills the per-phrase figures that Score and Take index. Kept hits sit in a
 * bounded heap ordered by Before, and Result sorts that heap once the pass is over.
 */
#include "search/text_rank.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "store/full_text_language.h"
#include "store/search_reader.h"

namespace kalvoro::search {
namespace {

// BM25's constants as FTS5 has them.
constexpr double kK1 = 1.2;
constexpr double kB = 0.75;
constexpr double kColumnWeights[] = {10.0, 1.0};  // title, text

// Whether `a` is shown before `b`.
bool Before(const RankedHit& a, const RankedHit& b) {
  if (a.titled != b.titled) return a.titled;
  if (a.in_title != b.in_title) return a.in_title;
  // Exact comparison keeps this a strict order, as the heap functions require; the ID settles
  // equal scores.
  if (a.score != b.score) return a.score > b.score;
  return a.id < b.id;
}

// What one query keeps from hit to hit.
class RankPass : public HitRanker {
 public:
  explicit RankPass(const RankRequest& request) : request_(request) {}

  void Take(FullTextMatch& match) override;
  // Call once, after the last hit: it moves the ranking out.
  Ranking Result() {
    std::sort_heap(ranking_.best.begin(), ranking_.best.end(), Before);
    return std::move(ranking_);
  }

 private:
  void Prepare(FullTextMatch& match);
  double Score(double length) const;
  bool WantedInTitle() const;

  // Held by reference, so the request must outlive the pass.
  const RankRequest& request_;
  int scored_ = 0;  // the wanted phrases
  bool prepared_ = false;
  std::vector<double> idf_;        // per scored phrase
  std::vector<int> phrase_words_;  // per scored phrase
  double average_length_ = 1.0;
  Ranking ranking_;  // `best` as a heap, the last shown on top
  // Per hit, reused.
  std::vector<double> frequency_;
  std::vector<bool> titled_phrase_;
  std::vector<MatchedWords> in_text_;
};

// The query's figures, as FTS5's bm25 takes them. With a single scored
// phrase every hit shares its IDF, which is therefore left out.
void RankPass::Prepare(FullTextMatch& match) {
  const int64_t rows = match.IndexedArticles();
  const int64_t words = match.IndexedWords();
  if (rows > 0) average_length_ = static_cast<double>(words) / static_cast<double>(rows);
  scored_ = std::min(std::accumulate(request_.groups.begin(), request_.groups.end(), 0), match.PhraseCount());
  const auto scored = static_cast<size_t>(scored_);
  idf_.assign(scored, 1.0);
  phrase_words_.resize(scored);
  for (int phrase = 0; phrase < scored_; ++phrase) {
    phrase_words_[static_cast<size_t>(phrase)] = std::max(match.PhraseWords(phrase), 1);
    if (scored_ == 1) continue;
    const int64_t hits = match.PhraseHits(phrase);
    const double idf = std::log((static_cast<double>(rows - hits) + 0.5) / (static_cast<double>(hits) + 0.5));
    // A phrase in half the articles or more has a logarithm of zero or less; the floor keeps its
    // matches from lowering a score. With 10 rows, 2 hits give log(8.5 / 2.5), about 1.22, while 6
    // hits give 1e-6.
    idf_[static_cast<size_t>(phrase)] = idf > 0.0 ? idf : 1e-6;
  }
  prepared_ = true;
}

double RankPass::Score(double length) const {
  double score = 0;
  for (size_t i = 0; i < frequency_.size(); ++i)
    score += idf_[i] * (frequency_[i] * (kK1 + 1.0)) /
             (frequency_[i] + kK1 * (1.0 - kB + kB * length / average_length_));
  return score;
}

// Whether every group of alternatives has a phrase in the title.
bool RankPass::WantedInTitle() const {
  size_t phrase = 0;
  for (int size : request_.groups) {
    bool found = false;
    // Runs through the whole group even once a phrase is found, so that `phrase` stands at the
    // next group's start: groups {2, 1} cover phrases 0-1, then 2.
    for (int i = 0; i < size && phrase < titled_phrase_.size(); ++i, ++phrase)
      found = found || titled_phrase_[phrase];
    if (!found) return false;
  }
  return true;
}

void RankPass::Take(FullTextMatch& match) {
  if (!prepared_) Prepare(match);
  // Counted before the early return below, so the total includes hits that are not kept.
  ++ranking_.total;
  const int instances = match.InstanceCount();
  frequency_.assign(static_cast<size_t>(scored_), 0.0);
  titled_phrase_.assign(static_cast<size_t>(scored_), false);
  in_text_.clear();
  for (int i = 0; i < instances; ++i) {
    const PhraseInstance instance = match.Instance(i);
    // Skips excluded phrases and keeps the column within kColumnWeights.
    if (instance.phrase >= scored_ || instance.column > kTextColumn) continue;
    const auto at = static_cast<size_t>(instance.phrase);
    frequency_[at] += kColumnWeights[instance.column];
    if (instance.column == kTitleColumn) titled_phrase_[at] = true;
    else in_text_.push_back({instance.offset, instance.offset + phrase_words_[at] - 1, instance.phrase});
  }
  RankedHit hit;
  hit.id = match.HitId();
  hit.titled = request_.titled == hit.id;
  ranking_.titled_found = ranking_.titled_found || hit.titled;
  hit.in_title = WantedInTitle();
  hit.score = Score(static_cast<double>(match.HitWords()));
  std::vector<RankedHit>& best = ranking_.best;
  // A negative `best` would become a huge size; as 0 it keeps no hits but still counts them.
  const auto best_count = static_cast<size_t>(std::max(request_.best, 0));
  if (best.size() >= best_count) {
    // The front is the worst kept hit, so a hit not shown before it cannot enter.
    if (best.empty() || !Before(hit, best.front())) return;
    std::pop_heap(best.begin(), best.end(), Before);
    best.pop_back();
  }
  // Copied only for a hit that is kept.
  hit.in_text = in_text_;
  best.push_back(std::move(hit));
  std::push_heap(best.begin(), best.end(), Before);
}

}  // namespace

Ranking RankHits(SearchReader& reader, const RankRequest& request) {
  RankPass pass(request);
  reader.ReadHits(request.match, pass);
  return pass.Result();
}

}  // namespace kalvoro::search
