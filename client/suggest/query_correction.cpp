/*
 * Mends a query against the words of the title index. The text is cut at spaces, and a piece with
 * an unknown word is tried on the other keyboard layout, then word by word for typos. Kept and
 * mended words gather in typing order and are joined by single spaces.
 */
#include "suggest/query_correction.h"

#include <algorithm>
#include <vector>

#include "suggest/keyboard_layout.h"
#include "suggest/title_index.h"
#include "suggest/title_text.h"
#include "suggest/typo_distance.h"

namespace kalvoro::suggest {
namespace {

std::vector<std::string> WordsOf(std::string_view normal) {
  std::vector<std::string> words;
  ForEachWord(normal, [&](std::string_view word) { words.emplace_back(word); });
  return words;
}

// False for an empty list, so a piece that yields no words on the other layout does not count as
// recognised there.
bool AllKnown(const TitleIndex& index, const std::vector<std::string>& words) {
  for (const std::string& word : words)
    if (index.CountWord(word) == 0) return false;
  return !words.empty();
}

}  // namespace

std::string CorrectedQuery(const TitleIndex& index, std::string_view typed) {
  // Read piece by piece between spaces: on the other layout a letter may be
  // a comma or a bracket.
  const std::string text = TypedText(typed);
  std::vector<std::string> meant;
  bool mended = false;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t space = std::min(text.find(' ', pos), text.size());
    const std::string_view piece = std::string_view(text).substr(pos, space - pos);
    pos = space + 1;
    std::vector<std::string> words = WordsOf(NormalText(piece));
    // Known words are kept without trying the other layout, even if that would also give known
    // ones.
    if (words.empty() || AllKnown(index, words)) {
      meant.insert(meant.end(), words.begin(), words.end());
      continue;
    }
    // The other layout is accepted only when it makes every word of the piece known; otherwise the
    // words stay as typed and are checked for typos.
    if (std::vector<std::string> other = WordsOf(NormalText(OnOtherLayout(piece))); AllKnown(index, other)) {
      words = std::move(other);
    } else {
      // Known words in the piece stay untouched. The words are cp1251, so size() counts letters
      // for TyposAllowed.
      for (std::string& word : words)
        if (index.CountWord(word) == 0)
          if (const auto nearest = index.NearestWord(word, TyposAllowed(word.size()))) word = *nearest;
    }
    // Set even when no near word was found, so it does not prove a change; the comparison at the
    // end does.
    mended = true;
    meant.insert(meant.end(), words.begin(), words.end());
  }
  std::string corrected;
  for (const std::string& word : meant) corrected += (corrected.empty() ? "" : " ") + word;
  return mended && corrected != NormalText(text) ? corrected : std::string();
}

}  // namespace kalvoro::suggest
