#include "export/archive_page.h"

#include <algorithm>
#include <utility>

#include "text/cp1251.h"
#include "text/percent_encoding.h"

namespace kalvoro {

namespace {

constexpr std::string_view kPageCharset = "charset=windows-1251";
constexpr std::string_view kArchiveCharset = "charset=utf-8";
constexpr std::string_view kTitleOpen = "<TITLE>";
constexpr std::string_view kTitleClose = "</TITLE>";

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Where `needle` (lower case ASCII) next occurs in `text` from `from`, in any
// letter case.
size_t FindAnyCase(std::string_view text, std::string_view needle, size_t from) {
  const auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())), text.end(),
                              needle.begin(), needle.end(), [](char a, char b) { return LowerAscii(a) == b; });
  return it == text.end() ? std::string_view::npos : static_cast<size_t>(it - text.begin());
}

bool StartsAnyCase(std::string_view text, size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (LowerAscii(text[at + i]) != word[i]) return false;
  return true;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

// The page with `utf8Title` between its first <TITLE> and </TITLE>.
void SetTitle(std::string& page, std::string_view utf8Title) {
  const size_t open = FindAnyCase(page, "<title>", 0);
  if (open == std::string::npos) return;
  const size_t begin = open + kTitleOpen.size();
  const size_t close = FindAnyCase(page, "</title>", begin);
  if (close == std::string::npos) return;
  page.replace(begin, close - begin, EscapeHtml(utf8Title));
}

void SetCharset(std::string& page) {
  const size_t at = FindAnyCase(page, kPageCharset, 0);
  if (at != std::string::npos) page.replace(at, kPageCharset.size(), kArchiveCharset);
}

// The value's new text, or nothing when it stays. A title may hold "#"
// itself, so the longest address the resolver knows wins and the rest is the
// place in the page.
std::optional<std::string> Rewrite(std::string_view value, std::string_view path, const EntryResolver& resolve) {
  size_t split = value.size();
  while (split != std::string_view::npos && split > 0) {
    if (const std::optional<std::string> entry = resolve(value.substr(0, split)))
      return RelativeReference(path, *entry) + std::string(value.substr(split));
    split = value.rfind('#', split - 1);
  }
  return std::nullopt;
}

// The end of the quoted value of an href or src attribute whose name starts
// at `at` inside a tag, with its begin; nothing for any other attribute.
std::optional<std::pair<size_t, size_t>> ReferenceValue(std::string_view page, size_t at) {
  if (StartsAnyCase(page, at, "href")) at += 4;
  else if (StartsAnyCase(page, at, "src")) at += 3;
  else return std::nullopt;
  while (at < page.size() && IsSpace(page[at])) ++at;
  if (at >= page.size() || page[at] != '=') return std::nullopt;
  ++at;
  while (at < page.size() && IsSpace(page[at])) ++at;
  if (at >= page.size() || (page[at] != '"' && page[at] != '\'')) return std::nullopt;
  const size_t end = page.find(page[at], at + 1);
  if (end == std::string_view::npos) return std::nullopt;
  return std::make_pair(at + 1, end);
}

// Rewrites the quoted values of the href and src attributes of every tag;
// text between tags and other attributes' values stay as they are.
std::string RewriteReferences(std::string_view page, std::string_view path, const EntryResolver& resolve) {
  std::string out;
  out.reserve(page.size() + page.size() / 8);
  size_t copied = 0;
  size_t i = page.find('<');
  while (i < page.size()) {
    const char c = page[i];
    if (c == '>') {
      i = page.find('<', i + 1);
      continue;
    }
    if (c == '"' || c == '\'') {
      const size_t close = page.find(c, i + 1);
      if (close == std::string_view::npos) break;
      i = close + 1;
      continue;
    }
    if (i > 0 && IsSpace(page[i - 1])) {
      if (const auto value = ReferenceValue(page, i)) {
        const auto [begin, end] = *value;
        if (std::optional<std::string> text = Rewrite(page.substr(begin, end - begin), path, resolve)) {
          out.append(page, copied, begin - copied);
          out += *text;
          copied = end;
        }
        i = end + 1;
        continue;
      }
    }
    ++i;
  }
  out.append(page, copied);
  return out;
}

}  // namespace

std::string ArticlePath(std::string_view utf8Title) {
  bool folds = false;
  for (size_t start = 0; !folds;) {
    const size_t end = std::min(utf8Title.find('/', start), utf8Title.size());
    const std::string_view part = utf8Title.substr(start, end - start);
    folds = part.empty() || part == "." || part == "..";
    if (end == utf8Title.size()) break;
    start = end + 1;
  }
  std::string path;
  if (!folds) {
    path = utf8Title;
  } else {
    for (char c : utf8Title) {
      if (c == '/') path += "%2F";
      else if (c == '.') path += "%2E";
      else path += c;
    }
  }
  return path + ".html";
}

std::string PercentEncodePath(std::string_view path) { return PercentEncode(path, true); }

std::string RelativeReference(std::string_view fromPath, std::string_view toPath) {
  std::string out;
  for (char c : fromPath)
    if (c == '/') out += "../";
  return out + PercentEncodePath(toPath);
}

std::string ArchivePage(std::string_view cp1251Page, std::string_view utf8Title, std::string_view path,
                        const EntryResolver& resolve) {
  std::string page = RewriteReferences(Cp1251ToUtf8(cp1251Page), path, resolve);
  SetCharset(page);
  SetTitle(page, utf8Title);
  return page;
}

}  // namespace kalvoro
