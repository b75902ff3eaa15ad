#include "text/cp1251.h"
#include "text/utf8_buffer.h"

#include "text/cp1251_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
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

// The cp1251 byte of each character of the Cyrillic block U+0400..U+04FF, 0 where
// the code page lacks it: nearly every non-ASCII character of a text is one of these.
constexpr char32_t kCyrillicFirst = 0x0400;
const std::array<uint8_t, 256>& CyrillicBytes() {
  static const auto table = [] {
    std::array<uint8_t, 256> bytes{};
    for (int i = 0; i < 128; ++i) {
      const char32_t cp = kCp1251HighHalf[i];
      if (cp >= kCyrillicFirst && cp < kCyrillicFirst + bytes.size())
        bytes[cp - kCyrillicFirst] = static_cast<uint8_t>(0x80 + i);
    }
    return bytes;
  }();
  return table;
}

// The cp1251 byte of a non-ASCII character, 0 when the code page lacks it.
uint8_t HighByteOf(char32_t cp) {
  const auto& cyrillic = CyrillicBytes();
  if (cp >= kCyrillicFirst && cp < kCyrillicFirst + cyrillic.size()) return cyrillic[cp - kCyrillicFirst];
  const auto& reverse = ReverseHighHalf();
  const auto it = reverse.find(cp);
  return it == reverse.end() ? 0 : it->second;
}

// The UTF-8 form of every cp1251 byte: one to three bytes, padded to four.
struct Utf8Form {
  std::array<char, 4> bytes{};
  size_t size = 0;
};

const std::array<Utf8Form, 256>& Utf8Forms() {
  static const auto forms = [] {
    std::array<Utf8Form, 256> table{};
    for (int b = 0; b < 256; ++b) {
      const char32_t cp = b < 0x80 ? static_cast<char32_t>(b) : kCp1251HighHalf[b - 0x80];
      std::string bytes;
      AppendUtf8(cp, bytes);
      std::copy(bytes.begin(), bytes.end(), table[b].bytes.begin());
      table[b].size = bytes.size();
    }
    return table;
  }();
  return forms;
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
  for (size_t i = 0; i < utf8.size();) {
    if (static_cast<uint8_t>(utf8[i]) < 0x80) {
      out += utf8[i++];
      continue;
    }
    char32_t cp;
    const size_t len = DecodeUtf8(utf8, i, cp);
    const uint8_t byte = len == 0 ? 0 : HighByteOf(cp);
    if (byte != 0) {
      out += static_cast<char>(byte);
    } else if (lossy) {
      out += '?';
    } else {
      return false;
    }
    i += len == 0 ? 1 : len;
  }
  return true;
}

// Room `WriteUtf8` needs: three bytes a character and one spare, as each form is stored whole.
size_t Utf8Room(std::string_view cp1251) { return cp1251.size() * 3 + 1; }

// Writes the UTF-8 form of `cp1251` at `out`, which has Utf8Room; returns its length.
size_t WriteUtf8(std::string_view cp1251, char* out) {
  const auto& forms = Utf8Forms();
  char* write = out;
  for (const char c : cp1251) {
    const Utf8Form& form = forms[static_cast<uint8_t>(c)];
    std::memcpy(write, form.bytes.data(), form.bytes.size());
    write += form.size;
  }
  return static_cast<size_t>(write - out);
}

}  // namespace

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
  std::string out(Utf8Room(cp1251), '\0');
  out.resize(WriteUtf8(cp1251, out.data()));
  return out;
}

std::string_view Utf8Buffer::Convert(std::string_view cp1251) {
  if (bytes_.size() < Utf8Room(cp1251)) bytes_.resize(Utf8Room(cp1251));
  return {bytes_.data(), WriteUtf8(cp1251, bytes_.data())};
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
