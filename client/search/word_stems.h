// The words of a text as the search index keeps them: lower case, "ё" as
// "е", stress marks, soft hyphens and apostrophes inside a word dropped, each
// Cyrillic word reduced by the Russian Snowball stemmer, each Latin word by
// the English one, numbers as they are. Texts are UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct sb_stemmer;

namespace kalvoro::search {

// One word found in a text: its stem and where its letters stand.
struct Word {
  std::string_view stem;     // valid until the next word is read
  std::string_view letters;  // the word folded but not stemmed, as long; empty for places
  size_t begin = 0;          // byte offsets in the text
  size_t end = 0;
};

class WordStems {
 public:
  WordStems();
  ~WordStems();
  WordStems(const WordStems&) = delete;
  WordStems& operator=(const WordStems&) = delete;

  // Calls `take(word)` for each word of `text` in order; stops early when it
  // returns false.
  template <typename Take>
  void ForEachWord(std::string_view text, Take&& take) {
    size_t pos = 0;
    Word word;
    while (NextWord(text, pos, word, true))
      if (!take(word)) return;
  }

  // The same words where only their places matter: `stem` is the word as
  // written, without the cost of folding and stemming it.
  template <typename Take>
  void ForEachPlace(std::string_view text, Take&& take) {
    size_t pos = 0;
    Word word;
    while (NextWord(text, pos, word, false))
      if (!take(word)) return;
  }

  // The stem of a single word as typed (a query word, a prefix): the stem of
  // its first word, empty when it holds none.
  std::string StemOf(std::string_view text);

 private:
  bool NextWord(std::string_view text, size_t& pos, Word& word, bool stemmed);
  std::string_view Stem(std::string_view folded, bool cyrillic);

  sb_stemmer* russian_ = nullptr;
  sb_stemmer* english_ = nullptr;
  // The folded letters of the word being read: as long as the rest of the
  // longest text read, so that folding writes without a check per letter.
  std::string folded_;
};

}  // namespace kalvoro::search
