// What a connection needs to read or write the full-text index: the FTS5
// tokenizer "kalvoro", kalvoro_page_text(markup, captions) that gives the
// text a reader sees of an article, kalvoro_picture_marks(markup) that names
// the pictures it shows, and the auxiliary function kalvoro_hits(search_index,
// ranker) that hands each hit to a HitRanker. Each reads through the language.
#pragma once

#include <sqlite3.h>

#include "store/full_text_language.h"

namespace kalvoro {

class DocumentLengths;

// What kalvoro_hits is bound to (as a pointer of type kHitReadingPointer):
// who takes the hits, and the lengths kept of the indexed articles.
struct HitReading {
  HitRanker& ranker;
  const DocumentLengths& lengths;
};
inline constexpr const char* kHitReadingPointer = "kalvoro_hit_reading";

// Registers them on the connection; `language` outlives it. Throws Error when
// SQLite has no FTS5.
void RegisterFullText(sqlite3* db, const FullTextLanguage& language);

}  // namespace kalvoro
