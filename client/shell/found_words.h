// An article opened from the search results, shown with its found words
// marked: the marks go into a copy of its page beside the page files (a name
// no title's page file can have, as titles are upper-case), never into the
// page file itself. F3 goes from one marked word to the next.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search/query_reader.h"

namespace kalvoro {

namespace search {
class WordStems;
}

class FoundWords {
 public:
  explicit FoundWords(std::string cacheFolder);
  ~FoundWords();

  // Writes the marked copy of the page file and returns its path; nothing
  // when no word of the page is marked. Throws Error when the copy cannot be
  // written.
  std::optional<std::string> MarkedCopy(const std::string& pagePath, const std::vector<search::MarkedStem>& marked);
  // The path of the marked copy.
  std::string CopyPath() const;
  // "#" + the anchor of the next marked word, from the first again after the
  // last; empty when none is marked.
  std::string NextAnchor();
  // Where the last anchor given stands among the marked words: "3 из 12".
  std::string Position() const;

 private:
  std::string cache_folder_;
  std::unique_ptr<search::WordStems> stems_;
  size_t count_ = 0;
  size_t current_ = 0;
};

}  // namespace kalvoro
