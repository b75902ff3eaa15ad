/*
 * Stems a word of one script by way of UTF-8 and returns it in cp1251, leaving words with digits
 * or mixed scripts as they are.
 */
#include "suggest/word_stem.h"

#include <algorithm>

#include "search/word_stems.h"
#include "text/cp1251.h"

namespace kalvoro::suggest {

std::string StemOfWord(std::string_view word, search::WordStems& stems) {
  const auto latin = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  const auto cyrillic = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
  if (!std::all_of(word.begin(), word.end(), latin) && !std::all_of(word.begin(), word.end(), cyrillic))
    return std::string(word);
  std::string stem = Utf8ToCp1251Lossy(stems.StemOf(Cp1251ToUtf8(word)));
  // An empty stem would leave nothing to compare, so the word stands in for it.
  return stem.empty() ? std::string(word) : stem;
}

}  // namespace kalvoro::suggest
