/*
 * Builds the 1088-byte table set that lets PCRE2 treat single bytes as cp1251 characters.
 * BuildTables visits each of the 256 byte values once and fills four sections from it: lower case,
 * flipped case, class bitmaps and type flags. The small predicates decide class membership, while
 * LowerChar and UpperChar supply the folding. The result is kept in one function-local static and
 * handed out by reference.
 */
#include "render/pattern_tables.h"

#include "text/cp1251.h"

namespace kalvoro {
namespace {

// Layout of a PCRE2 table set, as pcre2_maketables writes it.
constexpr size_t kLowerCaseOffset = 0;
constexpr size_t kFlipCaseOffset = 256;
constexpr size_t kClassBitsOffset = 512;
// Ten bitmaps of 32 bytes follow offset 512, so the type flags begin at 512 + 320 = 832 and end at
// 1088.
constexpr size_t kCharTypesOffset = 832;

// Class bitmaps inside the class bits section, 32 bytes each.
enum ClassBits : size_t {
  kSpaceBits = 0, kXDigitBits = 32, kDigitBits = 64, kUpperBits = 96, kLowerBits = 128,
  kWordBits = 160, kGraphBits = 192, kPrintBits = 224, kPunctBits = 256, kControlBits = 288,
};

// Per-character type flags.
enum CharTypes : uint8_t {
  kTypeSpace = 0x01, kTypeLetter = 0x02, kTypeLowerLetter = 0x04, kTypeDigit = 0x08, kTypeWord = 0x10,
};

constexpr uint8_t kCapitalYo = 0xA8;
constexpr uint8_t kSmallYo = 0xB8;

bool IsRussianLetter(int c) { return c >= 0xC0 || c == kCapitalYo || c == kSmallYo; }
bool IsRussianLower(int c) { return c >= 0xE0 || c == kSmallYo; }
bool IsAsciiUpper(int c) { return c >= 'A' && c <= 'Z'; }
bool IsAsciiLower(int c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsXDigit(int c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsSpace(int c) { return c == ' ' || c == 9 || c == 10 || c == 12 || c == 13; }
bool IsAsciiGraph(int c) { return c > 32 && c < 127; }
bool IsControl(int c) { return c < 32 || c == 127; }

bool IsUpper(int c) { return IsAsciiUpper(c) || (IsRussianLetter(c) && !IsRussianLower(c)); }
bool IsLower(int c) { return IsAsciiLower(c) || IsRussianLower(c); }
bool IsWord(int c) { return IsAsciiUpper(c) || IsAsciiLower(c) || IsDigit(c) || c == '_' || IsRussianLetter(c); }
bool IsGraph(int c) { return IsAsciiGraph(c) || IsRussianLetter(c); }
// The underscore is a word character and also punctuation, so it is let through before the IsWord
// test would drop it.
bool IsPunct(int c) { return IsAsciiGraph(c) && (c == '_' || !IsWord(c)); }

// The result goes back to uint8_t so that bytes from 0x80 up compare equal to the int c even where
// char is signed.
uint8_t LowerByte(int c) { return static_cast<uint8_t>(LowerChar(static_cast<char>(c))); }
uint8_t UpperByte(int c) { return static_cast<uint8_t>(UpperChar(static_cast<char>(c))); }

PatternTables BuildTables() {
  PatternTables t{};
  auto setBit = [&t](size_t classOffset, int c) {
    // Bit c % 8 of byte c / 8: 'A' is 65, so it sets bit 1 of byte 8.
    t[kClassBitsOffset + classOffset + static_cast<size_t>(c / 8)] |= static_cast<uint8_t>(1u << (c % 8));
  };
  for (int c = 0; c < 256; ++c) {
    const uint8_t lower = LowerByte(c);
    const uint8_t upper = UpperByte(c);
    t[kLowerCaseOffset + c] = lower;
    // 'A' has a different lower form and flips to 'a'; 'a' does not, so it takes the upper form
    // 'A'; a digit stays itself.
    t[kFlipCaseOffset + c] = lower != c ? lower : upper;
    if (IsSpace(c)) setBit(kSpaceBits, c);
    if (IsXDigit(c)) setBit(kXDigitBits, c);
    if (IsDigit(c)) setBit(kDigitBits, c);
    if (IsUpper(c)) setBit(kUpperBits, c);
    if (IsLower(c)) setBit(kLowerBits, c);
    if (IsWord(c)) setBit(kWordBits, c);
    if (IsGraph(c)) setBit(kGraphBits, c);
    if (IsGraph(c) || c == ' ') setBit(kPrintBits, c);
    if (IsPunct(c)) setBit(kPunctBits, c);
    if (IsControl(c)) setBit(kControlBits, c);
    uint8_t type = 0;
    if (IsSpace(c)) type |= kTypeSpace;
    // Letters in the pattern syntax itself (group names, verbs) stay ASCII.
    if (IsAsciiUpper(c) || IsAsciiLower(c)) type |= kTypeLetter;
    if (IsAsciiLower(c)) type |= kTypeLowerLetter;
    if (IsDigit(c)) type |= kTypeDigit;
    if (IsWord(c)) type |= kTypeWord;
    t[kCharTypesOffset + c] = type;
  }
  return t;
}

}  // namespace

const PatternTables& Cp1251PatternTables() {
  static const PatternTables tables = BuildTables();
  return tables;
}

}  // namespace kalvoro
