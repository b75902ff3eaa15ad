// Compile-time cp1251 string literals written in UTF-8 source:
//   using namespace kalvoro::literals;
//   std::string_view caption = "Закладки"_cp;
// A character cp1251 lacks fails to compile.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "text/cp1251_table.h"

namespace kalvoro {
namespace literal_detail {

template <size_t N>
struct Utf8Literal {
  char bytes[N];
  constexpr Utf8Literal(const char (&text)[N]) { std::copy_n(text, N, bytes); }
};

template <size_t N>
struct Cp1251Buffer {
  char bytes[N] = {};
  size_t size = 0;
};

constexpr unsigned char EncodeCodePoint(char32_t cp) {
  if (cp < 0x80) return static_cast<unsigned char>(cp);
  for (size_t i = 0; i < kCp1251HighHalf.size(); ++i)
    if (kCp1251HighHalf[i] == cp) return static_cast<unsigned char>(0x80 + i);
  throw "character outside cp1251";  // not a constant expression: compile error
}

template <size_t N>
constexpr Cp1251Buffer<N> Convert(const Utf8Literal<N>& text) {
  Cp1251Buffer<N> out;
  for (size_t i = 0; i + 1 < N;) {
    const auto b0 = static_cast<unsigned char>(text.bytes[i]);
    char32_t cp = b0;
    size_t len = 1;
    if (b0 >= 0xE0) { cp = b0 & 0x0F; len = 3; }
    else if (b0 >= 0xC0) { cp = b0 & 0x1F; len = 2; }
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text.bytes[i + k]) & 0x3F);
    out.bytes[out.size++] = static_cast<char>(EncodeCodePoint(cp));
    i += len;
  }
  return out;
}

template <Utf8Literal S>
inline constexpr auto kConverted = Convert(S);

}  // namespace literal_detail

namespace literals {

template <literal_detail::Utf8Literal S>
constexpr std::string_view operator""_cp() {
  return {literal_detail::kConverted<S>.bytes, literal_detail::kConverted<S>.size};
}

}  // namespace literals
}  // namespace kalvoro
