// The titles a reader most likely means by what they typed, in groups:
//   1. the exact title, then titles that begin with the text;
//   2. titles with a word beginning with every typed word, in any order;
//   3. the same by the words' stems (another form of a word);
//   4. the text as the other keyboard layout gives it, through groups 1-3,
//      when those found fewer than asked for;
//   5. titles whose words are within a typo or two of the typed ones (see
//      TyposAllowed), as typed and on the other layout, when the groups
//      above found fewer than asked for.
// Each group in the order of how many articles link to what it opens; an
// article comes once, in its first group, however many of its redirects match.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvoro::search {
class WordStems;
}

namespace kalvoro::suggest {

class TitleIndex;

inline constexpr size_t kSuggestionsShown = 10;

struct Suggestion {
  std::string title;     // cp1251: the title to open
  std::string redirect;  // the redirect's title it was found by, empty when found by its own
  int group = 0;
  bool operator==(const Suggestion&) const = default;
};

// Up to `limit` suggestions for `typed` (UTF-8), best first.
std::vector<Suggestion> Suggest(const TitleIndex& index, search::WordStems& stems, std::string_view typed,
                                size_t limit = kSuggestionsShown);

}  // namespace kalvoro::suggest
