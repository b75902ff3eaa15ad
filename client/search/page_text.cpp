#include "search/page_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "text/cp1251.h"
#include "text/error.h"
#include "text/integer_text.h"
#include "render/inline_markup.h"
#include "render/links.h"
#include "render/pattern.h"
#include "render/render_state.h"

namespace kalvoro::search {
namespace {

constexpr std::string_view kNowikiOpen = "<nowiki>";
constexpr std::string_view kNowikiClose = "</nowiki>";
constexpr std::string_view kChapterLine = "Главы(";
// A footnote holding footnotes is read this deep.
constexpr size_t kFootnotes = 10000;

bool Has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// A letter, digit, "_" or "-" of a host name (any non-ASCII byte counts:
// Cyrillic letters are word characters of the address).
bool IsHostByte(char c) {
  return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_' || c == '-' || static_cast<unsigned char>(c) >= 0x80;
}

bool StartsWithNoCase(std::string_view text, size_t pos, std::string_view prefix) {
  if (text.size() - pos < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (AsciiLower(text[pos + i]) != prefix[i]) return false;
  return true;
}

// Whether a web address starts at `pos`: "http://", "ftp://" or "www."
// before a host of two or more names. The page makes it a link.
bool WebAddressAt(std::string_view line, size_t pos) {
  size_t host = 0;
  if (StartsWithNoCase(line, pos, "http://")) host = pos + 7;
  else if (StartsWithNoCase(line, pos, "ftp://")) host = pos + 6;
  else if (StartsWithNoCase(line, pos, "www.")) host = pos + 4;
  else return false;
  size_t end = host;
  while (end < line.size() && IsHostByte(line[end])) ++end;
  return end > host && end + 1 < line.size() && line[end] == '.' && IsHostByte(line[end + 1]);
}

// Each address has its ":" (http, ftp) or "." (www) three or four bytes
// after its start: only the places before those are tried.
bool HasWebAddress(std::string_view line) {
  for (const char mark : {':', '.'}) {
    for (size_t at = line.find(mark); at != std::string_view::npos; at = line.find(mark, at + 1)) {
      if ((at >= 3 && WebAddressAt(line, at - 3)) || (at >= 4 && WebAddressAt(line, at - 4))) return true;
    }
  }
  return false;
}

// A map link shows the names of two map services.
bool ExpandMapLinks(std::string& line) {
  static const Pattern map_link(R"(\(\(Карты:\s*([\d\.]*),\s*([\d\.]*),\s*([\d\.]*),(.+)\)\))");
  return Has(line, "((") && map_link.ReplaceAll(line, " Яндекс-карты, Google maps ");
}

void ExpandParallelRows(std::string& line) {
  static const Pattern parallel_row(R"(#([\d,\s]*)#(.+)\|(.*))");
  if (Has(line, "|")) parallel_row.ReplaceAll(line, "$1 $2 $1 $3");
}

// "Главы(name,count,current)" -> the chapter numbers.
void ExpandChapters(std::string& line) {
  if (!line.starts_with(kChapterLine)) return;
  try {
    line = Cp1251ToUtf8(kalvoro::ExpandChapters(Utf8ToCp1251Lossy(line)));
  } catch (const Error&) {
    // A chapter count that is no number leaves the line as written.
  }
}

// The page shows a picture's caption in place of its mark.
void ShowCaptions(std::string& line, const PictureCaptions& captions) {
  static const Pattern picture_mark(R"(@(\d+)@)");
  if (!Has(line, "@")) return;
  picture_mark.ReplaceAllWith(line, [&captions](const PatternMatch& match, std::string& out) {
    out += ' ';
    const std::optional<int32_t> id = TryReadInteger(match.Group(1));
    const auto caption = id ? captions.find(*id) : captions.end();
    if (caption != captions.end()) out += caption->second + ' ';
  });
}

void RemoveLeading(std::string& line, std::string_view chars) {
  line.erase(0, std::min(line.size(), line.find_first_not_of(chars)));
}

bool OnlySpaces(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

// A vowel a stress mark "'" may follow.
bool IsRussianVowel(char32_t c) {
  static constexpr std::u32string_view kVowels = U"АаУуЕеОоИиЯяЮюЭэЁёЫы";
  return kVowels.find(c) != std::u32string_view::npos;
}

// The code point that ends at `end` in UTF-8 text (0 when none does).
char32_t CodePointBefore(std::string_view text, size_t end) {
  if (end < 2) return 0;
  const auto lead = static_cast<unsigned char>(text[end - 2]);
  const auto trail = static_cast<unsigned char>(text[end - 1]);
  if ((lead & 0xE0) != 0xC0 || (trail & 0xC0) != 0x80) return 0;
  return (static_cast<char32_t>(lead & 0x1F) << 6) | (trail & 0x3F);
}

// An entity as the reader sees it: the character it names, nothing for a
// stress mark or a soft hyphen, a space for others.
void AppendEntity(std::string_view name, std::string& out) {
  struct Named {
    std::string_view name;
    std::string_view text;
  };
  static constexpr Named kNamed[] = {{"nbsp", " "}, {"quot", "\""}, {"amp", "&"},  {"lt", "<"},
                                     {"gt", ">"},   {"laquo", "«"}, {"raquo", "»"}, {"mdash", "—"},
                                     {"ndash", "–"}, {"shy", ""},    {"hellip", "…"}};
  if (name.size() > 1 && name[0] == '#') {
    uint32_t code = 0;
    for (char c : name.substr(1)) {
      if (!IsAsciiDigit(c)) return out.push_back(' ');
      code = code * 10 + static_cast<uint32_t>(c - '0');
    }
    if (code == 0x301 || code == 0xAD) return;
    return AppendUtf8(code >= 0x20 && code < 0x110000 ? code : U' ', out);
  }
  for (const Named& named : kNamed) {
    if (named.name == name) {
      out += named.text;
      return;
    }
  }
  out += ' ';
}

enum class Source { kMarkup, kVerbatim, kEscaped };

// The bytes where AppendVisible may have to change the text: a tag, a
// placeholder, an entity, a stress mark, the first byte of a combining
// acute or a soft hyphen.
constexpr auto kVisibleSpecial = [] {
  std::array<bool, 256> special{};
  for (const unsigned char c : {'<', '%', '&', '\'', '\xCC', '\xC2'}) special[c] = true;
  return special;
}();

// Appends a line as the page shows it: tags ("<b>", "</table>", "<!-- -->")
// and placeholders ("%%COUNT%%") are no text (escaped text shows its tags),
// entities become what they stand for, stress marks (a vowel's "'" in
// markup, the combining acute anywhere) and soft hyphens vanish.
void AppendVisible(std::string_view line, Source source, std::string& out) {
  const bool markup = source == Source::kMarkup;
  for (size_t i = 0; i < line.size();) {
    size_t plain = i;
    while (plain < line.size() && !kVisibleSpecial[static_cast<unsigned char>(line[plain])]) ++plain;
    out.append(line, i, plain - i);
    i = plain;
    if (i == line.size()) break;
    const char c = line[i];
    const std::string_view rest = line.substr(i);
    if (c == '<' && source != Source::kEscaped && rest.size() > 1 &&
        (IsAsciiLetter(rest[1]) || rest[1] == '/' || rest[1] == '!')) {
      const size_t close = rest.find('>');
      if (close != std::string_view::npos) {
        out += ' ';
        i += close + 1;
        continue;
      }
    } else if (c == '%' && markup && rest.starts_with("%%")) {
      const size_t close = rest.find("%%", 2);
      if (close != std::string_view::npos && close > 2 && rest.substr(2, close - 2).find(' ') == std::string_view::npos) {
        out += ' ';
        i += close + 2;
        continue;
      }
    } else if (c == '&') {
      const size_t close = rest.find(';');
      if (close != std::string_view::npos && close <= 8) {
        AppendEntity(rest.substr(1, close - 1), out);
        i += close + 1;
        continue;
      }
    } else if (c == '\'' && markup && IsRussianVowel(CodePointBefore(out, out.size()))) {
      ++i;
      continue;
    } else if (rest.starts_with("\xCC\x81") || rest.starts_with("\xC2\xAD")) {
      i += 2;
      continue;
    }
    out += c;
    ++i;
  }
}

// The transforms of a markup line that change what is shown, in the order
// the page applies them, each leaving text where the page has HTML.
std::string VisibleMarkup(std::string line, const PictureCaptions& captions, RenderState& state) {
  RemoveTemplateCalls(line);
  if (OnlySpaces(line)) return {};
  if (Has(line, "[[")) line = ExtractFootnotes(line, state);
  const bool linked = ExpandMapLinks(line) || HasWebAddress(line);
  line = ReplacePairs(std::move(line), "===", " ", " ");
  line = ReplacePairs(std::move(line), "==", " ", " ");
  // The emphasis and box marks of a line that links to the web stay.
  if (!linked && !Has(line, "a href")) {
    line = ReplacePairs(std::move(line), "*", "", "");
    line = ReplacePairs(std::move(line), "_", "", "");
    line = ReplacePairs(std::move(line), "^", " ", " ");
    line = ReplacePairs(std::move(line), "~", " ", " ");
  }
  ExpandParallelRows(line);
  ExpandChapters(line);
  if (line.starts_with("---")) RemoveLeading(line, "-");
  RemoveLeading(line, "*#");  // list items
  RemoveLeading(line, ":");   // indentation
  if (Has(line, "((")) line = LinkTextsOnly(line);
  ShowCaptions(line, captions);
  return line;
}

// One line, its "<nowiki>" parts taken as written.
void AppendLine(std::string_view line, const PictureCaptions& captions, RenderState& state, std::string& out) {
  while (!line.empty()) {
    if (state.nowiki) {
      const size_t close = line.find(kNowikiClose);
      if (close == std::string_view::npos) return AppendVisible(line, Source::kEscaped, out);
      AppendVisible(line.substr(0, close), Source::kVerbatim, out);
      state.nowiki = false;
      line.remove_prefix(close + kNowikiClose.size());
    } else {
      const size_t open = line.find(kNowikiOpen);
      AppendVisible(VisibleMarkup(std::string(line.substr(0, open)), captions, state), Source::kMarkup, out);
      if (open == std::string_view::npos) return;
      state.nowiki = true;
      line.remove_prefix(open + kNowikiOpen.size());
    }
    out += ' ';
  }
}

}  // namespace

std::string PageText(std::string_view markup, const PictureCaptions& captions) {
  std::string text;
  text.reserve(markup.size());
  RenderState state;
  while (!markup.empty()) {
    const size_t end = markup.find('\n');
    std::string_view line = markup.substr(0, end);
    markup.remove_prefix(end == std::string_view::npos ? markup.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    AppendLine(line, captions, state, text);
    text += '\n';
  }
  // Footnote texts stand at the end of the page.
  for (size_t i = 0; i < state.footnotes.size() && i < kFootnotes; ++i) {
    const std::string note = state.footnotes[i];
    AppendLine(note, captions, state, text);
    text += '\n';
  }
  return text;
}

std::vector<int64_t> PictureMarks(std::string_view markup) {
  std::vector<int64_t> numbers;
  // Each "@" may close one mark and open the next.
  for (size_t at = markup.find('@'); at != std::string_view::npos;) {
    const size_t digits = at + 1;
    size_t end = digits;
    while (end < markup.size() && IsAsciiDigit(markup[end])) ++end;
    if (end > digits && end < markup.size() && markup[end] == '@') {
      if (const std::optional<int32_t> number = TryReadInteger(markup.substr(digits, end - digits)))
        numbers.push_back(*number);
    }
    at = markup.find('@', digits);
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

}  // namespace kalvoro::search
