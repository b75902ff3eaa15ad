/*
 * Parses an integer in one pass: spaces, sign, base prefix, then digits gathered in 64 bits
 * against a limit chosen by base and sign. The other readers rest on TryReadInteger, so they
 * accept the same texts.
 */
#include "text/integer_text.h"

#include <string>

#include "text/cp1251_literal.h"
#include "text/error.h"

namespace kalvoro {

using namespace literals;

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<int32_t> TryReadInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  bool hex = false;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // A sign or prefix without digits, such as "-" or "$", is refused here.
  if (i == text.size()) return std::nullopt;

  const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  const int base = hex ? 16 : 10;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = HexDigitValue(text[i]);
    if (digit < 0 || digit >= base) return std::nullopt;
    value = value * base + static_cast<uint64_t>(digit);
    // Checking after each digit keeps the 64-bit value from overflowing on long texts.
    if (value > limit) return std::nullopt;
  }
  const auto bits = static_cast<uint32_t>(value);
  // Negating as unsigned avoids signed overflow: 0x80000000 stays itself and becomes INT32_MIN, 16
  // becomes -16.
  return static_cast<int32_t>(negative ? 0u - bits : bits);
}

bool IsInteger(std::string_view text) { return TryReadInteger(text).has_value(); }

int32_t ReadInteger(std::string_view text) {
  if (auto value = TryReadInteger(text)) return *value;
  throw Error("'" + std::string(text) + "'" + std::string(" не является целым числом"_cp));
}

}  // namespace kalvoro
