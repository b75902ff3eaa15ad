// How far apart two words are for a reader's typing: letters wrong, missing,
// extra or two neighbours swapped (Damerau-Levenshtein, each letter edited
// once), and how many of those a word of some length forgives.
#pragma once

#include <string_view>

namespace kalvoro::suggest {

// Typos forgiven in a typed word of `letters` letters: none below 4, one up
// to 7, two beyond.
int TyposAllowed(size_t letters);

// The distance between `a` and `b` when it is at most `limit`, else limit + 1.
int TypoDistance(std::string_view a, std::string_view b, int limit);

// One row of the distance table of a typed word against the words that begin
// alike: the distance of each beginning of the typed word to the letters read
// so far. A walk over sorted words keeps a row per letter and reuses the rows
// of the beginning two neighbours share.
class TypoRows {
 public:
  explicit TypoRows(std::string_view typed);
  // Fills the row of `depth` letters of `word` (depth >= 1) from the rows
  // before it, which must be filled for the same beginning of `word`.
  void Fill(std::string_view word, size_t depth);
  // The distance of the whole typed word to the first `depth` letters.
  int Whole(size_t depth) const { return At(depth, typed_.size()); }
  // The least distance of any beginning of the typed word: more letters can
  // only add to it.
  int Least(size_t depth) const;

 private:
  int At(size_t depth, size_t i) const { return rows_[depth * width_ + i]; }
  int& At(size_t depth, size_t i) { return rows_[depth * width_ + i]; }

  std::string_view typed_;
  size_t width_;
  static constexpr size_t kDeepest = 64;
  int rows_[(kDeepest + 1) * (kDeepest + 1)];

 public:
  static constexpr size_t kLongest = kDeepest;
};

}  // namespace kalvoro::suggest
