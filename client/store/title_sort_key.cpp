#include "store/title_sort_key.h"

#include <array>
#include <cstdint>

#include "text/cp1251.h"

namespace kalvoro {
namespace {

struct Weight {
  uint16_t primary;
  uint8_t secondary;
};

// Primary weights: signs and digits keep their byte value (below 0x100),
// Cyrillic letters from 0x200 in steps of 4 (room for the variants of a base
// letter), Latin letters from 0x400.
std::array<Weight, 256> BuildWeights() {
  std::array<Weight, 256> weights{};
  for (int b = 0; b < 256; ++b) weights[b] = {static_cast<uint16_t>(b + 1), 0};
  for (int i = 0; i < 26; ++i) weights['A' + i] = {static_cast<uint16_t>(0x400 + i), 0};
  auto cyrillic = [](int letter) { return static_cast<uint16_t>(0x200 + (letter - 0xC0) * 4); };
  for (int b = 0xC0; b <= 0xDF; ++b) weights[b] = {cyrillic(b), 0};
  // Variants, upper-case forms only (keys are built from upper-cased text).
  weights[0xA8] = {cyrillic(0xC5), 1};      // Ё beside Е
  weights[0xAA] = {cyrillic(0xC5) + 1, 0};  // Є after Е
  weights[0xA5] = {cyrillic(0xC3) + 1, 0};  // Ґ after Г
  weights[0x80] = {cyrillic(0xC4) + 1, 0};  // Ђ after Д
  weights[0xBD] = {cyrillic(0xC7) + 1, 0};  // Ѕ after З
  weights[0xB2] = {cyrillic(0xC8) + 1, 0};  // І after И
  weights[0xAF] = {cyrillic(0xC8) + 2, 0};  // Ї after І
  weights[0xA3] = {cyrillic(0xC9) + 1, 0};  // Ј after Й
  weights[0x8A] = {cyrillic(0xCB) + 1, 0};  // Љ after Л
  weights[0x8C] = {cyrillic(0xCD) + 1, 0};  // Њ after Н
  weights[0x8E] = {cyrillic(0xD2) + 1, 0};  // Ћ after Т
  weights[0xA1] = {cyrillic(0xD3) + 1, 0};  // Ў after У
  weights[0x8F] = {cyrillic(0xD7) + 1, 0};  // Џ after Ч
  weights[0x81] = {cyrillic(0xC3) + 2, 0};  // Ѓ after Ґ
  weights[0x8D] = {cyrillic(0xCA) + 1, 0};  // Ќ after К
  return weights;
}

const std::array<Weight, 256>& Weights() {
  static const std::array<Weight, 256> weights = BuildWeights();
  return weights;
}

}  // namespace

std::string TitleSortKey(std::string_view cp1251_title) {
  const auto& weights = Weights();
  std::string key;
  key.reserve(cp1251_title.size() * 3 + 2);
  bool has_secondary = false;
  for (char c : cp1251_title) {
    const Weight w = weights[static_cast<uint8_t>(UpperChar(c))];
    key += static_cast<char>(w.primary >> 8);
    key += static_cast<char>(w.primary & 0xFF);
    has_secondary |= w.secondary != 0;
  }
  // The primary part ends with a zero weight, so a shorter text sorts first.
  key += '\0';
  key += '\0';
  if (has_secondary)
    for (char c : cp1251_title) key += static_cast<char>(weights[static_cast<uint8_t>(UpperChar(c))].secondary);
  return key;
}

}  // namespace kalvoro
