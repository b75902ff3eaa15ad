// The language the store's full-text index is kept in: the words of a text
// and their stems (word_stems.h, stem_variants.h for a query's forms), the
// text a reader sees of an article (page_text.h) and the pictures it shows.
#pragma once

#include "store/full_text_language.h"

namespace kalvoro::search {

// One for the process: the store's connections keep it.
const FullTextLanguage& Language();

}  // namespace kalvoro::search
