/*
 * Retypes text through two byte tables, one for each direction, built on first use from a pair of
 * strings that list the same keys. OnOtherLayout picks a table for each word by counting its
 * letters, then maps the word byte by byte. Spaces are copied, so the result is as long as the
 * input.
 */
#include "suggest/keyboard_layout.h"

#include <algorithm>
#include <array>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"

namespace kalvoro::suggest {
namespace {

using namespace literals;

// The same keys, position by position; shifted signs after the plain ones.
constexpr std::string_view kLatinKeys = "`qwertyuiop[]asdfghjkl;'zxcvbnm,./~{}:\"<>?";
// Pairing by position needs one byte per key, hence the cp1251 literal; the assertion below
// catches a key added to one string alone.
constexpr std::string_view kRussianKeys = "ёйцукенгшщзхъфывапролджэячсмитьбю.ёхъжэбю,"_cp;
static_assert(kLatinKeys.size() == kRussianKeys.size());

using Table = std::array<char, 256>;

Table MakeTable(std::string_view from, std::string_view to) {
  Table table{};
  for (int b = 0; b < 256; ++b) table[b] = static_cast<char>(b);
  // Goes backwards so that the first place of a repeated key is written last and wins: "х" stands
  // at both "[" and "{", and maps to "[".
  for (size_t i = from.size(); i-- > 0;) table[static_cast<unsigned char>(from[i])] = to[i];
  return table;
}

bool IsLatinLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// In cp1251 ё and Ё lie below 0xC0, outside the run of the other Russian letters.
bool IsCyrillicLetter(char c) { return static_cast<unsigned char>(c) >= 0xC0 || c == "ё"_cp[0] || c == "Ё"_cp[0]; }

}  // namespace

std::string OnOtherLayout(std::string_view text) {
  static const Table kToRussian = MakeTable(kLatinKeys, kRussianKeys);
  static const Table kToLatin = MakeTable(kRussianKeys, kLatinKeys);
  std::string out;
  out.reserve(text.size());
  // Word by word: a title of two scripts ("СТОЕН XV") typed on the other
  // layout has both swapped.
  for (size_t begin = 0; begin < text.size();) {
    const size_t end = std::min(text.find(' ', begin), text.size());
    const std::string_view word = text.substr(begin, end - begin);
    int latin = 0;
    int cyrillic = 0;
    for (char c : word) {
      latin += IsLatinLetter(c);
      cyrillic += IsCyrillicLetter(c);
    }
    // A tie goes to the Latin table, and so does a word without letters: "1054" passes through
    // unchanged, as digits are in neither key string.
    const Table& table = latin > cyrillic ? kToRussian : kToLatin;
    // The key strings list letters in lower case only, so a capital has to be lowered before the
    // lookup.
    for (char c : word) out += table[static_cast<unsigned char>(LowerChar(c))];
    if (end < text.size()) out += ' ';
    begin = end + 1;
  }
  return out;
}

}  // namespace kalvoro::suggest
