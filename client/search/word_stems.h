// The words of a text as the search index keeps them: lower case, "ё" as
// "е", stress marks, soft hyphens and apostrophes inside a word dropped, each
// Cyrillic word reduced by the Russian Snowball stemmer, each Latin word by
// the English one, numbers as they are. Texts are UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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
  // Longer words (in bytes of UTF-8) are kept whole: no stemmer runs on them.
  static constexpr size_t kLongestStemmed = 64;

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
  // The Russian stem of the word in koi8_, `length` letters а..я.
  std::string_view StemKoi8(size_t length);

  sb_stemmer* russian_ = nullptr;
  // The same Russian stemmer over KOI8-R: one byte a letter takes it about
  // half the instructions it takes over UTF-8.
  sb_stemmer* russian_koi8_ = nullptr;
  sb_stemmer* english_ = nullptr;
  // The folded letters of the word being read: as long as the rest of the
  // longest text read, so that folding writes without a check per letter.
  std::string folded_;
  // The same letters in KOI8-R, while they are all а..я.
  std::vector<unsigned char> koi8_;
  // A stem of the KOI8-R stemmer, back in UTF-8.
  std::array<char, kLongestStemmed> stem_{};
};

}  // namespace kalvoro::search
