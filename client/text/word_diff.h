// Two texts compared word by word: what stayed, what went and what came, in
// the order of the texts. Paragraphs are compared first and the words only
// inside the paragraphs that changed, so a long article with a few edits is
// compared in time near its length.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvoro {

enum class DiffKind { kSame, kRemoved, kAdded };

struct DiffPiece {
  DiffKind kind;
  std::string text;  // words with the spaces between them, as in the texts

  bool operator==(const DiffPiece&) const = default;
};

// Neighbouring pieces are never of one kind; a removal comes before the
// addition that replaces it.
std::vector<DiffPiece> WordDiff(std::string_view before, std::string_view after);

// The pieces as `git diff --word-diff` shows them: [-removed-]{+added+}.
std::string WordDiffMarkup(const std::vector<DiffPiece>& pieces);

}  // namespace kalvoro
