// Titles and typed text as the title finder compares them: lower case, "ё" as
// "е", hyphens and dashes as spaces, quotes and stress marks dropped, runs of
// spaces as one, no space at either end. Texts are cp1251.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kalvoro::suggest {

std::string NormalText(std::string_view cp1251);

// Typed text (UTF-8) in cp1251 with its stress marks dropped, nothing else
// changed: the keyboard layout is read from it before NormalText.
std::string TypedText(std::string_view utf8);

// Letters and digits of any script cp1251 holds make words; every other byte
// parts them.
std::array<bool, 256> MakeWordBytes();
inline const std::array<bool, 256> kWordBytes = MakeWordBytes();
inline bool IsWordByte(char c) { return kWordBytes[static_cast<unsigned char>(c)]; }

// Calls `take(word)` for each word of a normal text.
template <typename Take>
void ForEachWord(std::string_view text, Take&& take) {
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && !IsWordByte(text[pos])) ++pos;
    const size_t begin = pos;
    while (pos < text.size() && IsWordByte(text[pos])) ++pos;
    if (pos > begin) take(text.substr(begin, pos - begin));
  }
}

}  // namespace kalvoro::suggest
