#include "export/archive_references.h"

#include <utility>

#include "export/html_text.h"
#include "text/percent_encoding.h"

namespace kalvoro {

namespace {

// What a reference that names nothing of the archive becomes.
constexpr std::string_view kNoPage = "#";
constexpr std::string_view kNoPicture = "data:,";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// "scheme://" or "//": an address on another host.
bool NamesAHost(std::string_view value) {
  if (value.starts_with("//")) return true;
  const size_t colon = value.find(':');
  return colon != std::string_view::npos && colon > 0 && value.substr(0, colon).find_first_of("/?#") == std::string_view::npos &&
         value.substr(colon + 1).starts_with("//");
}

// A reference a reader follows without the archive: a place in the page or
// only a query of it, inline data, and for a link (not a picture, which the
// page's policy would not load from elsewhere) another host or a mail, phone,
// map or script address.
bool KeptAsWritten(std::string_view value, bool picture) {
  if (value.find_first_of("#?") == 0 || StartsAnyCase(value, 0, "data:")) return true;
  if (picture) return false;
  return NamesAHost(value) || StartsAnyCase(value, 0, "mailto:") || StartsAnyCase(value, 0, "tel:") ||
         StartsAnyCase(value, 0, "geo:") || StartsAnyCase(value, 0, "javascript:");
}

// The value as the archive keeps it. A title may hold "#" itself, so the
// longest address the resolver knows wins and the rest is the place in the
// page.
std::string ArchiveValue(std::string_view value, bool picture, std::string_view path, const EntryResolver& resolve) {
  for (size_t split = value.size(); split != std::string_view::npos && split > 0; split = value.rfind('#', split - 1)) {
    if (const std::optional<std::string> entry = resolve(value.substr(0, split)))
      return RelativeReference(path, *entry) + std::string(value.substr(split));
  }
  if (KeptAsWritten(value, picture)) return std::string(value);
  return std::string(picture ? kNoPicture : kNoPage);
}

struct ReferenceValue {
  size_t begin = 0;  // after the opening quote
  size_t end = 0;    // at the closing quote
  bool picture = false;
};

// The quoted value of an href or src attribute whose name starts at `at`
// inside a tag; nothing for any other attribute.
std::optional<ReferenceValue> FindReferenceValue(std::string_view page, size_t at) {
  ReferenceValue value;
  if (StartsAnyCase(page, at, "href")) {
    at += 4;
  } else if (StartsAnyCase(page, at, "src")) {
    at += 3;
    value.picture = true;
  } else {
    return std::nullopt;
  }
  while (at < page.size() && IsSpace(page[at])) ++at;
  if (at >= page.size() || page[at] != '=') return std::nullopt;
  ++at;
  while (at < page.size() && IsSpace(page[at])) ++at;
  if (at >= page.size() || (page[at] != '"' && page[at] != '\'')) return std::nullopt;
  value.begin = at + 1;
  value.end = page.find(page[at], value.begin);
  if (value.end == std::string_view::npos) return std::nullopt;
  return value;
}

// The quote after `name` when `text` reads like a reference there, as a
// checker reads it: `name`, spaces, "=", spaces and a quote; npos otherwise.
size_t QuoteAfter(std::string_view text, size_t name) {
  size_t at = text.find_first_not_of(' ', name);
  if (at == std::string_view::npos || text[at] != '=') return std::string_view::npos;
  at = text.find_first_not_of(' ', at + 1);
  if (at == std::string_view::npos || (text[at] != '"' && text[at] != '\'')) return std::string_view::npos;
  return at;
}

// Appends text that holds no reference of the page, each quote that would
// make it read like one written as a character reference.
void AppendText(std::string_view text, std::string& out) {
  static constexpr std::string_view kNames[] = {" href", " src"};
  size_t next[] = {text.find(kNames[0]), text.find(kNames[1])};
  size_t copied = 0;
  for (;;) {
    const int which = next[0] <= next[1] ? 0 : 1;
    const size_t at = next[which];
    if (at == std::string_view::npos) break;
    const size_t quote = QuoteAfter(text, at + kNames[which].size());
    if (quote != std::string_view::npos) {
      out.append(text, copied, quote - copied);
      out += text[quote] == '"' ? "&quot;" : "&#39;";
      copied = quote + 1;
    }
    next[which] = text.find(kNames[which], at + 1);
  }
  out.append(text, copied);
}

}  // namespace

std::string PercentEncodePath(std::string_view path) { return PercentEncode(path, true); }

std::string RelativeReference(std::string_view fromPath, std::string_view toPath) {
  std::string out;
  for (char c : fromPath)
    if (c == '/') out += "../";
  return out + PercentEncodePath(toPath);
}

std::string ArchiveReferences(std::string_view page, std::string_view path, const EntryResolver& resolve) {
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
      if (const std::optional<ReferenceValue> value = FindReferenceValue(page, i)) {
        AppendText(page.substr(copied, i - copied), out);
        out.append(page, i, value->begin - i);
        const std::string_view written = page.substr(value->begin, value->end - value->begin);
        AppendText(ArchiveValue(written, value->picture, path, resolve), out);
        copied = value->end;
        i = value->end + 1;
        continue;
      }
    }
    ++i;
  }
  AppendText(page.substr(copied), out);
  return out;
}

}  // namespace kalvoro
