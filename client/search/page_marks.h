// Marks the found words in a page's HTML: every word of the page's text whose
// stem is one of the query's (or begins with one of its prefixes) is wrapped
// in a highlighted span, and the one whose anchor the viewer is scrolled to
// stands out from the others. Tags, the head and the page's scripts stay as
// they are; only the copy the viewer is given changes, never a stored page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "search/query_reader.h"

namespace kalvoro::search {

class WordStems;

struct MarkedPage {
  std::string html;                // cp1251, as the page
  std::vector<std::string> words;  // the marked words as they stand (cp1251), in page order
};

// The anchor name of the n-th marked word (from 1): "found" + n.
std::string FoundWordAnchor(size_t n);

// `page` is cp1251 HTML.
MarkedPage MarkFoundWords(std::string_view page, const std::vector<MarkedStem>& marked, WordStems& stems);

}  // namespace kalvoro::search
