/*
 * Holds the word comparison to its markup and to its inputs. A table of text pairs goes through
 * WordDiff, the pieces are rendered and matched against the expected brackets, and both inputs are
 * then rebuilt from the same pieces. A further test drives the comparison past its limit on
 * differences.
 */
#include "text/word_diff.h"

#include <gtest/gtest.h>

namespace kalvoro {
namespace {

TEST(WordDiff, MarksWhatWentAndWhatCameWordByWord) {
  struct Case {
    std::string_view before, after, markup;
  };
  const std::vector<Case> cases = {
      {"one two three", "one two three", "one two three"},
      {"one two three", "one 2 three", "one [-two-]{+2+} three"},
      {"one two three", "one three", "one [-two -]three"},
      {"one three", "one two three", "one {+two +}three"},
      {"", "new text", "{+new text+}"},
      {"old text", "", "[-old text-]"},
      {"first line\nsecond line\nthird\n", "first line\nsecond word line\nthird\nfourth\n",
       "first line\nsecond {+word +}line\nthird\n{+fourth\n+}"},
      {"a b c d e f", "a x c d y f", "a [-b-]{+x+} c d [-e-]{+y+} f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    const std::vector<DiffPiece> pieces = WordDiff(c.before, c.after);
    EXPECT_EQ(WordDiffMarkup(pieces), c.markup);
    std::string before, after;
    for (size_t i = 0; i < pieces.size(); ++i) {
      if (i > 0) {
        EXPECT_NE(pieces[i].kind, pieces[i - 1].kind);
      }
      // Same pieces go into both texts and the others into one, so a lost, doubled or misplaced
      // word fails the comparisons below.
      if (pieces[i].kind != DiffKind::kAdded) before += pieces[i].text;
      if (pieces[i].kind != DiffKind::kRemoved) after += pieces[i].text;
    }
    EXPECT_EQ(before, c.before);
    EXPECT_EQ(after, c.after);
  }
}

TEST(WordDiff, ATextRewrittenBeyondTheLimitIsReplacedWhole) {
  std::string before, after;
  // Without line ends each text is one line, so the word stage decides: 3000 removals and 3000
  // additions are far beyond the limit of 1500.
  for (int i = 0; i < 3000; ++i) {
    before += "a" + std::to_string(i) + " ";
    after += "b" + std::to_string(i) + " ";
  }
  const std::vector<DiffPiece> pieces = WordDiff(before, after);
  EXPECT_EQ(pieces, (std::vector<DiffPiece>{{DiffKind::kRemoved, before}, {DiffKind::kAdded, after}}));
}

}  // namespace
}  // namespace kalvoro
