#include "vqpack/parse_line.h"

#include <cstring>

namespace vqpack {
namespace {

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Position of the leftmost "  ", " = " or "___", or `size` when there is none.
size_t FindSeparator(const char* s, size_t size, size_t& length) {
  for (size_t i = 0; i + 1 < size; ++i) {
    if (s[i] == ' ') {
      if (s[i + 1] == ' ') {
        length = 2;
        return i;
      }
      if (s[i + 1] == '=' && i + 2 < size && s[i + 2] == ' ') {
        length = 3;
        return i;
      }
    } else if (s[i] == '_' && s[i + 1] == '_' && i + 2 < size && s[i + 2] == '_') {
      length = 3;
      return i;
    }
  }
  return size;
}

}  // namespace

ParsedLine ParseLine(char* line, size_t size, std::optional<char> deletion_byte) {
  // An empty line may come as a null pointer, which memchr must not be given.
  if (size == 0) return {};
  if (const void* nul = std::memchr(line, '\0', size)) size = static_cast<const char*>(nul) - line;

  size_t begin = 0;
  while (begin < size && IsWhiteSpace(line[begin])) ++begin;
  if (begin == size) return {};
  while (IsWhiteSpace(line[size - 1])) --size;
  if (size - begin < 2) return {};

  char* text = line + begin;
  const size_t length = size - begin;
  size_t separator_length = 0;
  const size_t at = FindSeparator(text, length, separator_length);
  if (at == length || at == 0) return {LineKind::kWrongFormat, {}, {}};

  size_t headword_length = at;
  if (deletion_byte) {
    if (char* hit = static_cast<char*>(std::memchr(text, *deletion_byte, headword_length))) {
      // Shift the bytes before the hit one place right so the translation stays put.
      std::memmove(text + 1, text, hit - text);
      ++text;
      --headword_length;
    }
  }
  const size_t translation_begin = at + separator_length;
  return {LineKind::kEntry, std::string_view(text, headword_length),
          std::string_view(line + begin + translation_begin, length - translation_begin)};
}

}  // namespace vqpack
