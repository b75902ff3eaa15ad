// A one-line extract of an article's text around its matched words, which
// it marks: the window of a dozen words that holds the most of the query's
// phrases, with "…" where the text goes on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "search/text_rank.h"

namespace kalvoro::search {

class WordStems;

struct Snippet {
  std::string text;  // cp1251, one line
  // Byte ranges of `text` that are matched words.
  std::vector<std::pair<size_t, size_t>> marks;
};

// `text` is the page text (UTF-8) the index read, `matched` the places of
// the matched words in it; without any the snippet is the text's opening.
// Only the words up to the window are looked at.
Snippet MakeSnippet(std::string_view text, const std::vector<MatchedWords>& matched, WordStems& stems);

}  // namespace kalvoro::search
