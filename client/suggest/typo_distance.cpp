/*
 * Fills a table of edit distances row by row, one row per letter of the second word, and gives up
 * once no entry of a row is within the limit. Fill reads up to two rows back, so rows must be
 * filled in order.
 */
#include "suggest/typo_distance.h"

#include <algorithm>

namespace kalvoro::suggest {

int TyposAllowed(size_t letters) {
  if (letters < 4) return 0;
  return letters <= 7 ? 1 : 2;
}

TypoRows::TypoRows(std::string_view typed) : typed_(typed.substr(0, kDeepest)), width_(typed_.size() + 1) {
  for (size_t i = 0; i < width_; ++i) At(0, i) = static_cast<int>(i);
}

void TypoRows::Fill(std::string_view word, size_t depth) {
  const char letter = word[depth - 1];
  At(depth, 0) = static_cast<int>(depth);
  for (size_t i = 1; i < width_; ++i) {
    const int cost = typed_[i - 1] == letter ? 0 : 1;
    int best = std::min({At(depth - 1, i) + 1, At(depth, i - 1) + 1, At(depth - 1, i - 1) + cost});
    // For "ab" against "ba" the swap gives At(0, 0) + 1 = 1, where single edits would give 2.
    if (depth > 1 && i > 1 && typed_[i - 1] == word[depth - 2] && typed_[i - 2] == letter)
      best = std::min(best, At(depth - 2, i - 2) + 1);
    At(depth, i) = best;
  }
}

int TypoRows::Least(size_t depth) const {
  int least = At(depth, 0);
  for (size_t i = 1; i < width_; ++i) least = std::min(least, At(depth, i));
  return least;
}

int TypoDistance(std::string_view a, std::string_view b, int limit) {
  if (a.size() > TypoRows::kLongest || b.size() > TypoRows::kLongest) return a == b ? 0 : limit + 1;
  TypoRows rows(a);
  for (size_t depth = 1; depth <= b.size(); ++depth) {
    rows.Fill(b, depth);
    // A later swap that skips this row cannot undercut it, since the swap itself adds 1.
    if (rows.Least(depth) > limit) return limit + 1;
  }
  return std::min(rows.Whole(b.size()), limit + 1);
}

}  // namespace kalvoro::suggest
