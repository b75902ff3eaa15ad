#include "search/page_text.h"

#include "inline_markup.h"
#include "links.h"

namespace kalvoro::search {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Tags ("<b>", "</table>", "<!-- -->") and placeholders ("%%COUNT%%") are no
// text; entities become what they stand for when it belongs in a word (a
// stress mark "&#769;"), a space otherwise.
void AppendVisible(std::string_view line, std::string& out) {
  for (size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (c == '<' && i + 1 < line.size() && (IsAsciiLetter(line[i + 1]) || line[i + 1] == '/' || line[i + 1] == '!')) {
      const size_t close = line.find('>', i);
      if (close != std::string_view::npos) {
        out += ' ';
        i = close + 1;
        continue;
      }
    } else if (c == '%' && line.substr(i, 2) == "%%") {
      const size_t close = line.find("%%", i + 2);
      if (close != std::string_view::npos && close > i + 2 &&
          line.substr(i + 2, close - i - 2).find(' ') == std::string_view::npos) {
        out += ' ';
        i = close + 2;
        continue;
      }
    } else if (c == '&') {
      const size_t close = line.find(';', i);
      if (close != std::string_view::npos && close - i <= 8) {
        const std::string_view entity = line.substr(i + 1, close - i - 1);
        out += entity == "#769" ? "\xCC\x81" : entity == "shy" || entity == "#173" ? "\xC2\xAD" : " ";
        i = close + 1;
        continue;
      }
    }
    out += c;
    ++i;
  }
}

}  // namespace

std::string PageText(std::string_view markup) {
  std::string text;
  text.reserve(markup.size());
  while (!markup.empty()) {
    const size_t end = markup.find('\n');
    std::string line(markup.substr(0, end));
    markup.remove_prefix(end == std::string_view::npos ? markup.size() : end + 1);
    RemoveTemplateCalls(line);
    AppendVisible(LinkTextsOnly(line), text);
    text += '\n';
  }
  return text;
}

}  // namespace kalvoro::search
