// The rows of the word list read in one pass: the titles of all main
// articles (PREFIX_TYPE 0) with their redirect flag, in the order of one of
// the word-list view's indexes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvoro {

class TData;

struct WordListRows {
  std::vector<std::string> titles;  // cp1251
  std::vector<bool> redirects;      // REDIRECT reads "1"
};

// indexName: "iTitle" or "iTimeDesc". Reading row by row through a cursor
// costs seconds at 200,000 titles; one query over the store's table costs
// a small part of that.
WordListRows ReadWordListRows(TData& data, std::string_view indexName);

}  // namespace kalvoro
