// kalvoro_rank(search_index, wanted_phrases, best): the rank of a hit by
// BM25 as FTS5's bm25(10.0, 1.0) computes it (a word in the title weighs as
// much as ten in the text), smaller first, for a query that asks for the
// `best` hits in that order.
//
// BM25 falls as an article gets longer. The first `best` hits are scored
// in full; after them a hit whose score could not beat the worst kept one,
// even in an article of no length, is not scored (its length would be read)
// and ranks after every kept one. So the `best` first hits are BM25's, at a
// fraction of its cost for a common word, and the rest are in no order.
//
// Only the first `wanted_phrases` phrases of the query are scored: those
// after them only filter the hits. With a single scored phrase every hit
// shares its IDF, which is therefore left out.
#pragma once

struct fts5_api;

namespace kalvoro::search {

// Throws Error when SQLite refuses it.
void RegisterTextRank(fts5_api* api);

}  // namespace kalvoro::search
