#include "cp1251.h"

#include "cp1251_table.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace kalvoro {
namespace {

// Upper/lower pairs among the cp1251 letters outside the two contiguous alphabets.
constexpr std::array<std::pair<uint8_t, uint8_t>, 14> kCyrillicPairs = {{
    {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
    {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
    {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3},
}};

struct CaseTables {
  std::array<char, 256> upper{};
  std::array<char, 256> lower{};
  CaseTables() {
    for (int i = 0; i < 256; ++i) upper[i] = lower[i] = static_cast<char>(i);
    auto pair = [this](int up, int low) {
      upper[low] = static_cast<char>(up);
      lower[up] = static_cast<char>(low);
    };
    for (int i = 0; i < 26; ++i) pair('A' + i, 'a' + i);
    for (int i = 0; i < 32; ++i) pair(0xC0 + i, 0xE0 + i);
    for (auto [up, low] : kCyrillicPairs) pair(up, low);
    pair(0xBD, 0xBE);  // Ѕ ѕ
  }
};

const CaseTables& Tables() {
  static const CaseTables tables;
  return tables;
}

const std::unordered_map<char32_t, uint8_t>& ReverseHighHalf() {
  static const auto* map = [] {
    auto* m = new std::unordered_map<char32_t, uint8_t>;
    for (int i = 0; i < 128; ++i) (*m)[kCp1251HighHalf[i]] = static_cast<uint8_t>(0x80 + i);
    return m;
  }();
  return *map;
}

void AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[i]; returns its length or 0 when invalid.
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& cp) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t b0 = byte(i);
  size_t len;
  char32_t min;
  if (b0 < 0x80) { cp = b0; return 1; }
  if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
  else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
  else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
  else return 0;
  if (i + len > text.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Converts UTF-8 to cp1251. Strict mode stops at the first invalid sequence or
// missing character; lossy mode writes '?' for it and goes on.
bool ConvertUtf8(std::string_view utf8, std::string& out, bool lossy) {
  out.clear();
  out.reserve(utf8.size());
  const auto& reverse = ReverseHighHalf();
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp;
    const size_t len = DecodeUtf8(utf8, i, cp);
    const auto it = len == 0 || cp < 0x80 ? reverse.end() : reverse.find(cp);
    if (len != 0 && cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (it != reverse.end()) {
      out += static_cast<char>(it->second);
    } else if (lossy) {
      out += '?';
    } else {
      return false;
    }
    i += len == 0 ? 1 : len;
  }
  return true;
}

}  // namespace

char UpperChar(char c) { return Tables().upper[static_cast<uint8_t>(c)]; }
char LowerChar(char c) { return Tables().lower[static_cast<uint8_t>(c)]; }

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperChar(c);
  return out;
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerChar(c);
  return out;
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
  std::string out;
  out.reserve(cp1251.size() * 2);
  for (char c : cp1251) {
    const auto b = static_cast<uint8_t>(c);
    if (b < 0x80) out += c;
    else AppendUtf8(kCp1251HighHalf[b - 0x80], out);
  }
  return out;
}

bool Utf8ToCp1251(std::string_view utf8, std::string& out) {
  return ConvertUtf8(utf8, out, /*lossy=*/false);
}

std::string Utf8ToCp1251Lossy(std::string_view utf8) {
  std::string out;
  ConvertUtf8(utf8, out, /*lossy=*/true);
  return out;
}

}  // namespace kalvoro
