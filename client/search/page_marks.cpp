#include "search/page_marks.h"

#include <algorithm>
#include <cctype>

#include "text/cp1251.h"
#include "search/word_stems.h"

namespace kalvoro::search {
namespace {

constexpr std::string_view kMarkStyle = "\" style=\"background:#ffe45c;color:#000\">";
// The word the page is scrolled to (its anchor is the address's fragment)
// stands out from the others, not by its colour alone.
constexpr std::string_view kCurrentMarkStyle =
    "<style>span[id^=\"found\"]:target{background:#ff9632 !important;outline:2px solid #000;"
    "text-decoration:underline}</style>";
constexpr std::string_view kMarkClose = "</span>";

bool IsMarked(std::string_view stem, const std::vector<MarkedStem>& marked) {
  return std::any_of(marked.begin(), marked.end(), [stem](const MarkedStem& m) { return m.Matches(stem); });
}

// A run of page text in UTF-8, with the page offset of each of its bytes.
struct Utf8Run {
  std::string text;
  std::vector<size_t> origin;
};

// Decodes a run of cp1251 text between tags; entities inside a word (a
// stress mark "&#769;") become their characters.
Utf8Run Decode(std::string_view page, size_t begin, size_t end) {
  Utf8Run run;
  for (size_t i = begin; i < end;) {
    if (page[i] == '&') {
      const size_t close = page.find(';', i);
      if (close != std::string_view::npos && close < end && close - i <= 8) {
        const std::string_view entity = page.substr(i + 1, close - i - 1);
        const std::string_view character = entity == "#769" ? "\xCC\x81" : entity == "shy" ? "\xC2\xAD" : " ";
        for (char c : character) {
          run.text += c;
          run.origin.push_back(i);
        }
        i = close + 1;
        continue;
      }
    }
    for (char c : Cp1251ToUtf8(page.substr(i, 1))) {
      run.text += c;
      run.origin.push_back(i);
    }
    ++i;
  }
  return run;
}

// Copies the text run [begin, end) of the page with its found words marked.
void MarkRun(std::string_view page, size_t begin, size_t end, const std::vector<MarkedStem>& marked,
             WordStems& stems, MarkedPage& out) {
  const Utf8Run run = Decode(page, begin, end);
  size_t copied = begin;
  stems.ForEachWord(run.text, [&](const Word& word) {
    if (!IsMarked(word.stem, marked)) return true;
    const size_t from = run.origin[word.begin];
    const size_t to = word.end < run.origin.size() ? run.origin[word.end] : end;
    out.html += page.substr(copied, from - copied);
    out.html += "<span id=\"" + FoundWordAnchor(out.words.size() + 1) + std::string(kMarkStyle);
    out.html += page.substr(from, to - from);
    out.html += kMarkClose;
    out.words.emplace_back(page.substr(from, to - from));
    copied = to;
    return true;
  });
  out.html += page.substr(copied, end - copied);
}

bool StartsWithNoCase(std::string_view text, size_t pos, std::string_view word) {
  if (text.size() - pos < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[pos + i])) != word[i]) return false;
  return true;
}

}  // namespace

std::string FoundWordAnchor(size_t n) { return "found" + std::to_string(n); }

MarkedPage MarkFoundWords(std::string_view page, const std::vector<MarkedStem>& marked, WordStems& stems) {
  MarkedPage out;
  out.html.reserve(page.size() + page.size() / 8);
  // Text before <body>, and inside script, style and title, is no page text.
  size_t pos = 0;
  const auto find_body = [&] {
    for (size_t i = page.find('<'); i != std::string_view::npos; i = page.find('<', i + 1))
      if (StartsWithNoCase(page, i, "<body")) return i;
    return std::string_view::npos;
  };
  const size_t body = find_body();
  if (body == std::string_view::npos || marked.empty()) return {std::string(page), {}};
  pos = page.find('>', body);
  if (pos == std::string_view::npos) return {std::string(page), {}};
  ++pos;
  out.html += page.substr(0, pos);
  out.html += kCurrentMarkStyle;
  while (pos < page.size()) {
    const size_t tag = page.find('<', pos);
    const size_t text_end = tag == std::string_view::npos ? page.size() : tag;
    MarkRun(page, pos, text_end, marked, stems, out);
    if (tag == std::string_view::npos) break;
    size_t tag_end = page.find('>', tag);
    tag_end = tag_end == std::string_view::npos ? page.size() : tag_end + 1;
    for (std::string_view raw : {"script", "style"}) {
      if (StartsWithNoCase(page, tag + 1, raw)) {
        const std::string closing = "</" + std::string(raw);
        size_t close = tag_end;
        while (close < page.size() && !StartsWithNoCase(page, close, closing)) close = page.find('<', close + 1);
        tag_end = std::min(page.size(), close);
      }
    }
    out.html += page.substr(tag, tag_end - tag);
    pos = tag_end;
  }
  return out;
}

}  // namespace kalvoro::search
