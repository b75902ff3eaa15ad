// The hits of a full-text query in the order a search shows them: the
// article titled with the query first (when it is a hit), then the articles
// whose title holds the query's wanted words, then the others; within each
// group by BM25 as FTS5's bm25(10.0, 1.0) computes it (a word in the title
// weighs as much as ten in the text), the smaller ID first among equals.
//
// One pass over the hits counts them, scores each with its length as the
// store keeps it and keeps the best with the places of their matched words
// in the text, so that their snippets need not find the words again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kalvoro {
class SearchReader;
}

namespace kalvoro::search {

// A matched word or phrase of the text: its first and last word, counted
// from 0 as the index counts them, and which phrase of the query it is.
struct MatchedWords {
  int first = 0;
  int last = 0;
  int phrase = 0;
};

struct RankedHit {
  int64_t id = 0;
  bool titled = false;    // the article titled with the query
  bool in_title = false;  // the wanted words are in its title
  double score = 0;       // BM25, the greater the better
  std::vector<MatchedWords> in_text;
};

struct RankRequest {
  std::string match;  // an FTS5 query
  // How many of its first phrases make each group of wanted alternatives (a
  // hit holds one of each group); the phrases after them are excluded ones.
  std::vector<int> groups;
  int best = 0;  // hits to keep
  std::optional<int64_t> titled;
};

struct Ranking {
  int64_t total = 0;  // hits
  bool titled_found = false;
  std::vector<RankedHit> best;  // the first `best` hits, in order
};

// Inside a read transaction of the reader. Throws Error when the query fails
// or the reader was interrupted.
Ranking RankHits(SearchReader& reader, const RankRequest& request);

}  // namespace kalvoro::search
