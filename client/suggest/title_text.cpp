/*
 * Reduces titles and typed text to one comparable cp1251 form and builds the table that tells word
 * bytes from separators. Typed UTF-8 goes through TypedText first, because the combining accent
 * has no cp1251 byte and must go before the conversion; NormalText can then take the result.
 */
#include "suggest/title_text.h"

#include "text/cp1251.h"
#include "text/cp1251_literal.h"

namespace kalvoro::suggest {
namespace {

using namespace literals;

constexpr std::string_view kStressEntity = "&#769;";
constexpr std::string_view kQuotes = "\"'«»„“”‘’"_cp;
constexpr std::string_view kDashes = "-–—"_cp;
constexpr std::string_view kSpaces = " \t\r\n\xA0";
constexpr std::string_view kSilent = "\xB4\xAD";  // cp1251 acute accent, soft hyphen
constexpr char kSmallYo = "ё"_cp[0];
constexpr char kSmallYe = "е"_cp[0];

bool IsIn(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

}  // namespace

std::array<bool, 256> MakeWordBytes() {
  std::array<bool, 256> word_bytes{};
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    // From 0x80 up a byte counts as a letter when its two cases differ, so « and — part words.
    word_bytes[byte] = byte < 0x80 ? (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
                                   : UpperChar(c) != LowerChar(c);
  }
  return word_bytes;
}

std::string NormalText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // A separator is only noted here and written before the next kept character, so runs collapse
  // and neither end gets a space: "- -" gives an empty text.
  bool space = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '&' && text.substr(i, kStressEntity.size()) == kStressEntity) {
      // The loop's own ++i takes the entity's sixth and last byte.
      i += kStressEntity.size() - 1;
      continue;
    }
    if (IsIn(kQuotes, c) || IsIn(kSilent, c)) continue;
    if (IsIn(kSpaces, c) || IsIn(kDashes, c)) {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    const char lower = LowerChar(c);
    out += lower == kSmallYo ? kSmallYe : lower;
  }
  return out;
}

std::string TypedText(std::string_view utf8) {
  constexpr std::string_view kCombiningAcute = "\xCC\x81";  // U+0301
  std::string without_stress;
  without_stress.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) {
    const size_t mark = utf8.find(kCombiningAcute, pos);
    const size_t end = mark == std::string_view::npos ? utf8.size() : mark;
    without_stress += utf8.substr(pos, end - pos);
    pos = end == utf8.size() ? end : end + kCombiningAcute.size();
  }
  return Utf8ToCp1251Lossy(without_stress);
}

}  // namespace kalvoro::suggest
