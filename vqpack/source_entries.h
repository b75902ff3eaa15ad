// The entry lines of a lexicon or abbreviation source, one after the other.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vqpack/line_reader.h"
#include "vqpack/pack_error.h"
#include "vqpack/parse_line.h"

namespace vqpack {

// Calls visit(headword, translation) for every entry line of `reader`; void lines are skipped
// and the first wrong-format line throws, naming `path` and the line number.
template <typename Visit>
void ForEachEntry(LineReader& reader, const std::string& path, std::optional<char> deletion_byte, Visit visit) {
  char* line;
  size_t size;
  while (reader.ReadLine(line, size)) {
    const ParsedLine parsed = ParseLine(line, size, deletion_byte);
    if (parsed.kind == LineKind::kVoid) continue;
    if (parsed.kind == LineKind::kWrongFormat) FailFormatAtLine(path, reader.line_number());
    visit(parsed.headword, parsed.translation);
  }
}

}  // namespace vqpack
