#include "search/word_stems.h"

#include <libstemmer.h>

#include <array>

#include "text/error.h"

namespace kalvoro::search {
namespace {

// Longer words are kept whole: no stemmer runs on a run of letters this long.
constexpr size_t kLongestStemmed = 64;

enum class Kind { kSeparator, kCyrillic, kLatin, kDigit, kSilent };

struct CodePoint {
  char32_t value;
  size_t length;
};

constexpr char32_t kNoCharacter = 0xFFFD;

// Reads one UTF-8 sequence; a byte that starts none is no character.
CodePoint Decode(std::string_view text, size_t pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(pos);
  if (first < 0x80) return {first, 1};
  const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
  if (length == 1 || pos + length > text.size()) return {kNoCharacter, 1};
  char32_t value = first & (0x3F >> (length - 1));
  for (size_t i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return {kNoCharacter, 1};
    value = (value << 6) | (byte(pos + i) & 0x3F);
  }
  return {value, length};
}

constexpr bool IsCyrillic(char32_t c) { return c >= 0x400 && c <= 0x4FF; }
constexpr bool IsLatin(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

// Marks that may stand inside a word without parting it: the combining acute
// (a stress mark), the soft hyphen, apostrophes.
constexpr bool IsSilent(char32_t c) { return c == 0x301 || c == 0xAD || c == '\'' || c == 0x2019; }

constexpr Kind KindOf(char32_t c) {
  if (c >= '0' && c <= '9') return Kind::kDigit;
  if (IsCyrillic(c)) return Kind::kCyrillic;
  if (IsLatin(c)) return Kind::kLatin;
  if (IsSilent(c)) return Kind::kSilent;
  return Kind::kSeparator;
}

char32_t Fold(char32_t c) {
  if (c == 0x401 || c == 0x451) return 0x435;  // ё -> е
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (c >= 0x460 && c <= 0x4FF && c % 2 == 0) return c + 1;  // the older letters come in pairs
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  return c;
}

struct Character {
  char32_t value;
  size_t length;
  Kind kind;
};

constexpr auto kAsciiKinds = [] {
  std::array<Kind, 128> kinds{};
  for (char32_t c = 0; c < 128; ++c) kinds[c] = KindOf(c);
  return kinds;
}();

// Most characters of a Russian text are ASCII or two-byte Cyrillic: those
// are classified without decoding.
Character Read(std::string_view text, size_t pos) {
  const auto first = static_cast<unsigned char>(text[pos]);
  if (first < 0x80) return {first, 1, kAsciiKinds[first]};
  if ((first == 0xD0 || first == 0xD1) && pos + 1 < text.size()) {
    const auto second = static_cast<unsigned char>(text[pos + 1]);
    if ((second & 0xC0) == 0x80) return {(char32_t{first & 0x1Fu} << 6) | (second & 0x3Fu), 2, Kind::kCyrillic};
  }
  const CodePoint c = Decode(text, pos);
  return {c.value, c.length, KindOf(c.value)};
}

// Writes a letter or digit folded; every one of them is below U+0800 and
// folds to one of the same UTF-8 length.
char* WriteFolded(char32_t c, char* out) {
  const char32_t folded = Fold(c);
  if (folded < 0x80) {
    *out++ = static_cast<char>(folded);
  } else {
    *out++ = static_cast<char>(0xC0 | (folded >> 6));
    *out++ = static_cast<char>(0x80 | (folded & 0x3F));
  }
  return out;
}

}  // namespace

WordStems::WordStems() {
  russian_ = sb_stemmer_new("russian", "UTF_8");
  english_ = sb_stemmer_new("english", "UTF_8");
  if (!russian_ || !english_) {
    sb_stemmer_delete(russian_);
    sb_stemmer_delete(english_);
    throw Error("Snowball stemmers for Russian and English are missing");
  }
}

WordStems::~WordStems() {
  sb_stemmer_delete(russian_);
  sb_stemmer_delete(english_);
}

bool WordStems::NextWord(std::string_view text, size_t& pos, Word& word, bool stemmed) {
  // Skip to the first letter or digit.
  Character c{};
  while (pos < text.size()) {
    c = Read(text, pos);
    if (c.kind != Kind::kSeparator && c.kind != Kind::kSilent) break;
    pos += c.length;
  }
  if (pos >= text.size()) return false;
  const Kind kind = c.kind;
  word.begin = pos;
  if (stemmed && folded_.size() < text.size() - pos) folded_.resize(text.size() - pos);
  char* const folded = folded_.data();
  char* out = folded;
  size_t end = pos;
  // A word is a run of letters of one script, or of digits; silent marks
  // inside it are dropped, at its end they are not part of it.
  while (pos < text.size()) {
    c = Read(text, pos);
    if (c.kind == Kind::kSilent) {
      pos += c.length;
      continue;
    }
    if (c.kind != kind) break;
    if (stemmed) out = WriteFolded(c.value, out);
    pos += c.length;
    end = pos;
  }
  pos = end;
  word.end = end;
  const std::string_view letters(folded, static_cast<size_t>(out - folded));
  word.letters = letters;
  if (!stemmed) word.stem = text.substr(word.begin, end - word.begin);
  else if (kind == Kind::kDigit || letters.size() > kLongestStemmed) word.stem = letters;
  else word.stem = Stem(letters, kind == Kind::kCyrillic);
  return true;
}

std::string_view WordStems::Stem(std::string_view folded, bool cyrillic) {
  sb_stemmer* stemmer = cyrillic ? russian_ : english_;
  const sb_symbol* stem =
      sb_stemmer_stem(stemmer, reinterpret_cast<const sb_symbol*>(folded.data()), static_cast<int>(folded.size()));
  if (!stem) throw Error("Out of memory while stemming");
  return {reinterpret_cast<const char*>(stem), static_cast<size_t>(sb_stemmer_length(stemmer))};
}

std::string WordStems::StemOf(std::string_view text) {
  std::string stem;
  ForEachWord(text, [&](const Word& word) {
    stem = word.stem;
    return false;
  });
  return stem;
}

}  // namespace kalvoro::search
