// Helpers for cp1251 text: every text inside the client is a cp1251 byte string.
#pragma once

#include <string>
#include <string_view>

namespace kalvoro {

// Case mapping of the Russian Windows code page: Latin and every Cyrillic letter
// of cp1251 (Ё/ё, and the Ukrainian, Belarusian and Serbian letters) change case;
// every other byte stays.
char UpperChar(char c);
char LowerChar(char c);
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// Lossless conversion between cp1251 and UTF-8. The one byte cp1251 leaves
// undefined (0x98) maps to U+0098 and back, so all 256 byte values survive a
// round trip.
std::string Cp1251ToUtf8(std::string_view cp1251);

// Appends one code point below U+10000 as UTF-8.
void AppendUtf8(char32_t cp, std::string& out);

// Converts UTF-8 to cp1251. Returns false when the input is not valid UTF-8 or
// holds a character cp1251 lacks; `out` then holds what was converted so far.
bool Utf8ToCp1251(std::string_view utf8, std::string& out);

// Convenience form for texts known to be representable: characters cp1251
// lacks become '?'.
std::string Utf8ToCp1251Lossy(std::string_view utf8);

}  // namespace kalvoro
