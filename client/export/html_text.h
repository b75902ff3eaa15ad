// Text of the HTML pages the exports write: escaping what we put between
// tags, and finding the tags and attribute names, which HTML lets be written
// in any letter case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kalvoro {

// `text` with "&", "<" and ">" as character references, so that a page shows
// it as it is (cp1251 or UTF-8 alike).
std::string EscapeHtml(std::string_view text);

// Where `needle` (lower-case ASCII) next occurs in `text` from `from` on, in
// any letter case; npos when it does not.
size_t FindAnyCase(std::string_view text, std::string_view needle, size_t from);

// Whether `word` (lower-case ASCII) stands in `text` at `at`, in any letter case.
bool StartsAnyCase(std::string_view text, size_t at, std::string_view word);

}  // namespace kalvoro
