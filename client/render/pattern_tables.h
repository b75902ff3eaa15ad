// Character tables that make PCRE2 read cp1251 text the way the renderer's
// patterns expect: \w, \s, \d and case folding defined on cp1251 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kalvoro {

// Size of a PCRE2 character table set (lcc, fcc, cbits, ctypes).
inline constexpr size_t kPatternTablesSize = 1088;

using PatternTables = std::array<uint8_t, kPatternTablesSize>;

// The tables for cp1251, built once. \w is the digits, the Latin letters, "_"
// and the 66 Russian letters (Ё and ё included); \s is space, 9, 10, 12 and 13;
// \d is "0" to "9"; letters fold to their other case in cp1251.
const PatternTables& Cp1251PatternTables();

}  // namespace kalvoro
