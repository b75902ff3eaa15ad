// A search query as the user types it -> an FTS5 query. Words must all be
// found (in any form), "words in quotes" as a phrase, word* as a prefix,
// -word (or -"phrase") excluded, OR between two words or phrases takes
// either. Every word and phrase goes to FTS5 quoted, so nothing the user types
// is read as FTS5 syntax; what holds no word (punctuation, a lone "-", an
// unpaired OR) is left out, an unclosed quote ends with the query.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvoro::search {

class WordStems;

// A stem the page should mark: a whole word's, or the beginning of words.
struct MarkedStem {
  std::string stem;
  bool prefix = false;
  std::vector<std::string> variants;  // the other stems of the word's forms (see StemVariants)
  bool operator==(const MarkedStem&) const = default;
  // Whether a word of this stem is marked.
  bool Matches(std::string_view word_stem) const;
};

struct ReadQuery {
  std::string error;               // cp1251 message when the query cannot be read
  std::string match;               // the FTS5 query over both columns
  // The FTS5 phrases of `match` (each word or phrase) in groups of wanted
  // alternatives, in order; the excluded phrases follow them.
  std::vector<int> groups;
  std::vector<std::string> words;  // the wanted words and phrases as typed (UTF-8), no prefixes
  std::vector<MarkedStem> marked;  // the stems of the wanted words
  bool plain = false;              // only words and phrases: no OR, no exclusion, no prefix
};

// `text` in UTF-8.
ReadQuery ReadSearchQuery(std::string_view text, WordStems& stems);

}  // namespace kalvoro::search
