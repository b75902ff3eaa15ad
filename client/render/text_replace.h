// Plain-text replacement: case-sensitive, left to right, the inserted text is
// not searched again.
#pragma once

#include <string>
#include <string_view>

namespace kalvoro {

// Replaces every occurrence of `from` (not empty) by `to`; returns whether any was found.
bool ReplaceText(std::string& text, std::string_view from, std::string_view to);

// Replaces the first occurrence only.
bool ReplaceFirstText(std::string& text, std::string_view from, std::string_view to);

}  // namespace kalvoro
