#include "search/word_stems.h"

#include <libstemmer.h>

#include <algorithm>
#include <array>

#include "text/error.h"

namespace kalvoro::search {
namespace {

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

constexpr char32_t Fold(char32_t c) {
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

// KOI8-R's small letters, from byte 0xC0 on.
constexpr std::string_view kKoi8Letters = "юабцдефгхийклмнопярстужвьызшэщчъ";
constexpr unsigned char kKoi8First = 0xC0;
constexpr char32_t kSmallA = 0x430;  // а; я is the 32nd letter after it
constexpr size_t kLetters = 32;

struct Utf8Pair {
  char first;
  char second;
};

constexpr Utf8Pair TwoByteUtf8(char32_t c) {
  return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
}

constexpr char32_t TwoByteValue(unsigned char first, unsigned char second) {
  return (char32_t{first & 0x1Fu} << 6) | (second & 0x3Fu);
}

// The UTF-8 of each KOI8-R small letter, by its byte from 0xC0.
constexpr auto kKoi8Utf8 = [] {
  std::array<Utf8Pair, kLetters> utf8{};
  for (size_t i = 0; i < kLetters; ++i)
    utf8[i] = {kKoi8Letters[2 * i], kKoi8Letters[2 * i + 1]};
  return utf8;
}();

// A letter U+0400..U+047F (UTF-8 0xD0 or 0xD1 and one more byte) folded,
// and in KOI8-R when the folded letter is one of а..я (0 otherwise).
struct TwoByteLetter {
  Utf8Pair folded;
  unsigned char koi8;
};

constexpr unsigned char kFirstTwoByteLetter = 0xD0;
constexpr char32_t kTwoByteLetterBase = 0x400;

constexpr auto kTwoByteLetters = [] {
  std::array<unsigned char, kLetters> koi8_of{};  // by letter from а
  for (size_t i = 0; i < kLetters; ++i)
    koi8_of[TwoByteValue(static_cast<unsigned char>(kKoi8Letters[2 * i]),
                         static_cast<unsigned char>(kKoi8Letters[2 * i + 1])) - kSmallA] =
        static_cast<unsigned char>(kKoi8First + i);
  std::array<TwoByteLetter, 128> letters{};
  for (char32_t c = kTwoByteLetterBase; c < kTwoByteLetterBase + letters.size(); ++c) {
    const char32_t folded = Fold(c);
    const bool small = folded >= kSmallA && folded < kSmallA + kLetters;
    letters[c - kTwoByteLetterBase] = {TwoByteUtf8(folded), small ? koi8_of[folded - kSmallA] : uint8_t{0}};
  }
  return letters;
}();

}  // namespace

WordStems::WordStems() {
  russian_ = sb_stemmer_new("russian", "UTF_8");
  russian_koi8_ = sb_stemmer_new("russian", "KOI8_R");
  english_ = sb_stemmer_new("english", "UTF_8");
  if (!russian_ || !russian_koi8_ || !english_) {
    sb_stemmer_delete(russian_);
    sb_stemmer_delete(russian_koi8_);
    sb_stemmer_delete(english_);
    throw Error("Snowball stemmers for Russian and English are missing");
  }
}

WordStems::~WordStems() {
  sb_stemmer_delete(russian_);
  sb_stemmer_delete(russian_koi8_);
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
  if (stemmed && folded_.size() < text.size() - pos) {
    folded_.resize(text.size() - pos);
    koi8_.resize(text.size() - pos);
  }
  char* const folded = folded_.data();
  char* out = folded;
  unsigned char* koi8_out = koi8_.data();
  bool koi8_whole = kind == Kind::kCyrillic;
  const bool by_table = stemmed && kind == Kind::kCyrillic;
  size_t end = pos;
  // A word is a run of letters of one script, or of digits; silent marks
  // inside it are dropped, at its end they are not part of it.
  while (pos < text.size()) {
    // Most letters of a Russian text: folded by table, in KOI8-R beside.
    while (by_table && pos + 1 < text.size()) {
      const auto first = static_cast<unsigned char>(text[pos]);
      const auto second = static_cast<unsigned char>(text[pos + 1]);
      if ((first & 0xFE) != kFirstTwoByteLetter || (second & 0xC0) != 0x80) break;
      const TwoByteLetter& letter = kTwoByteLetters[((first & 1u) << 6) | (second & 0x3Fu)];
      *out++ = letter.folded.first;
      *out++ = letter.folded.second;
      *koi8_out++ = letter.koi8;
      koi8_whole = koi8_whole && letter.koi8 != 0;
      pos += 2;
      end = pos;
    }
    if (pos >= text.size()) break;
    c = Read(text, pos);
    if (c.kind == Kind::kSilent) {
      pos += c.length;
      continue;
    }
    if (c.kind != kind) break;
    if (stemmed) out = WriteFolded(c.value, out);
    koi8_whole = false;
    pos += c.length;
    end = pos;
  }
  pos = end;
  word.end = end;
  const std::string_view letters(folded, static_cast<size_t>(out - folded));
  word.letters = letters;
  if (!stemmed) word.stem = text.substr(word.begin, end - word.begin);
  else if (kind == Kind::kDigit || letters.size() > kLongestStemmed) word.stem = letters;
  else if (koi8_whole) word.stem = StemKoi8(static_cast<size_t>(koi8_out - koi8_.data()));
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

std::string_view WordStems::StemKoi8(size_t length) {
  const sb_symbol* stem = sb_stemmer_stem(russian_koi8_, koi8_.data(), static_cast<int>(length));
  if (!stem) throw Error("Out of memory while stemming");
  // The stemmer only cuts the word: the stem is no longer, and its letters
  // are the word's.
  const size_t stem_length = std::min(length, static_cast<size_t>(sb_stemmer_length(russian_koi8_)));
  for (size_t i = 0; i < stem_length; ++i) {
    const Utf8Pair& letter = kKoi8Utf8[static_cast<unsigned char>(stem[i] - kKoi8First) % kLetters];
    stem_[2 * i] = letter.first;
    stem_[2 * i + 1] = letter.second;
  }
  return {stem_.data(), 2 * stem_length};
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
