// Splits one source or abbreviation line into headword and translation.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vqpack {

enum class LineKind { kEntry = 0, kVoid = 1, kWrongFormat = 2 };

struct ParsedLine {
  LineKind kind = LineKind::kVoid;
  std::string_view headword;     // points into the line
  std::string_view translation;  // points into the line
};

// Works in place on `line` (the character deletion moves bytes of the headword). The line
// ends at its first NUL byte, if any.
ParsedLine ParseLine(char* line, size_t size, std::optional<char> deletion_byte);

}  // namespace vqpack
