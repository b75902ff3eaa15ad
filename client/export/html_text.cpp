/*
 * Escapes text for HTML and searches it regardless of ASCII letter case. Both searches fold only A
 * to Z, and only in the text, so a needle with a capital letter would not match, and cp1251
 * letters must match byte for byte.
 */
#include "export/html_text.h"

#include <algorithm>

namespace kalvoro {

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

size_t FindAnyCase(std::string_view text, std::string_view needle, size_t from) {
  // The clamp makes a start past the end give npos instead of an iterator out of range.
  const auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())), text.end(),
                              needle.begin(), needle.end(), [](char a, char b) { return LowerAscii(a) == b; });
  return it == text.end() ? std::string_view::npos : static_cast<size_t>(it - text.begin());
}

bool StartsAnyCase(std::string_view text, size_t at, std::string_view word) {
  // Checked in this order, the subtraction cannot wrap around.
  if (at > text.size() || text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (LowerAscii(text[at + i]) != word[i]) return false;
  return true;
}

}  // namespace kalvoro
