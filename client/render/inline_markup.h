// Self-contained transforms of one line of wiki markup.
#pragma once

#include <string>
#include <string_view>

namespace kalvoro {

// "<" -> "&lt;", ">" -> "&gt;"; nothing else changes.
std::string EscapeTags(std::string_view text);

// Wraps the text between two markers in opening/closing. Pairing stops for the
// rest of the line at an unpaired marker or at two markers side by side.
std::string ReplacePairs(std::string text, std::string_view marker, std::string_view opening,
                         std::string_view closing);

// "Главы(name,count,current)" -> a row of chapter links; other lines unchanged.
// Throws Error when the count is not an integer.
std::string ExpandChapters(std::string line);

// Drops the template calls "{{" ... "}}" of a line: from its first "{{" to
// its last "}}".
void RemoveTemplateCalls(std::string& line);

// A line starting with three or more "-" becomes "<HR>" + the text after them.
void ExpandRule(std::string& line);

}  // namespace kalvoro
