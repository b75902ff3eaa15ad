/*
 * Rewrites one line of wiki markup at a time by plain text scanning, with a regular expression for
 * template calls alone. The transforms do not call each other and keep no state between lines, so
 * the caller chooses their order. Some return a new string and others change the line in place; a
 * line without the markup in question comes out as it was.
 */
#include "render/inline_markup.h"

#include <cstdint>
#include <vector>

#include "text/cp1251_literal.h"
#include "text/integer_text.h"
#include "render/pattern.h"

using namespace kalvoro::literals;

namespace kalvoro {
namespace {

bool IsChapterSeparator(char c) { return c == '(' || c == ')' || c == ','; }

// Words separated by runs of "(", ")" and ",".
std::vector<std::string_view> ChapterWords(std::string_view line) {
  // The words are views into the line, which must outlive them. Spaces are no separators and stay
  // part of a word.
  std::vector<std::string_view> words;
  size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && IsChapterSeparator(line[pos])) ++pos;
    const size_t begin = pos;
    while (pos < line.size() && !IsChapterSeparator(line[pos])) ++pos;
    if (pos > begin) words.push_back(line.substr(begin, pos - begin));
  }
  return words;
}

// Counts from 1, so number must not be 0; a word the line lacks is an empty view.
std::string_view WordAt(const std::vector<std::string_view>& words, size_t number) {
  return number <= words.size() ? words[number - 1] : std::string_view();
}

}  // namespace

std::string EscapeTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // "&" is left alone, so entities already in the text stay as they are.
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

std::string ReplacePairs(std::string text, std::string_view marker, std::string_view opening,
                         std::string_view closing) {
  if (text.find(marker) == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t first = text.find(marker, pos);
    if (first == std::string_view::npos) {
      out.append(text, pos);
      break;
    }
    out.append(text, pos, first - pos);
    pos = first + marker.size();
    const size_t second = text.find(marker, pos);
    // No partner, or an empty pair: the marker goes back as text and the remainder is copied
    // untouched, so later pairs are not wrapped either.
    if (second == std::string_view::npos || second == pos) {
      out += marker;
      out.append(text, pos);
      break;
    }
    out += opening;
    out.append(text, pos, second - pos);
    out += closing;
    pos = second + marker.size();
  }
  return out;
}

std::string ExpandChapters(std::string line) {
  if (!line.starts_with("Главы("_cp)) return line;
  const std::vector<std::string_view> words = ChapterWords(line);
  // Word 1 is "Главы" itself, followed by name, count and current; words after the closing bracket
  // are not used.
  const std::string_view name = WordAt(words, 2);
  const std::string_view current = WordAt(words, 4);
  // Only the low eight bits of the count remain, so a row has at most 255 chapters: 300 becomes
  // 300 - 256 = 44.
  const auto chapters = static_cast<uint8_t>(ReadInteger(WordAt(words, 3)));
  std::string out;
  out += "Главы:"_cp;
  for (int n = 1; n <= chapters; ++n) {
    const std::string number = std::to_string(n);
    out += "&nbsp; ";
    // Compared as text, so " 2" or "02" marks no chapter as current.
    if (number == current) {
      out += "<b>" + number + "</b>";
    } else {
      out += "((";
      out += name;
      out += " " + number + "=" + number + "))";
    }
  }
  return out;
}

void RemoveTemplateCalls(std::string& line) {
  // The pattern needs at least one character between the braces, so "{{}}" stays.
  static const Pattern templateCall("(\\{\\{.+\\}\\})");
  if (line.find("{{") != std::string::npos) templateCall.ReplaceAll(line, "");
}

void ExpandRule(std::string& line) {
  const size_t dashes = line.find_first_not_of('-');
  // A line of dashes alone has no other character, so its whole length is the count.
  const size_t count = dashes == std::string::npos ? line.size() : dashes;
  if (count >= 3) line = "<HR>" + line.substr(count);
}

}  // namespace kalvoro
