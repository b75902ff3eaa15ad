// Reading whole numbers from text: leading spaces, an optional sign, then
// decimal digits or hexadecimal digits after "$", "x", "X", "0x" or "0X";
// nothing may follow and the value must fit 32 bits.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kalvoro {

// The value, or nothing when the text does not read as an integer.
// Hexadecimal texts may use all 32 bits ("$FFFFFFFF" is -1).
std::optional<int32_t> TryReadInteger(std::string_view text);

bool IsInteger(std::string_view text);

// 0..15 for a hexadecimal digit of either case, -1 for any other character.
int HexDigitValue(char c);

// Converts or throws kalvoro::Error naming the text.
int32_t ReadInteger(std::string_view text);

}  // namespace kalvoro
