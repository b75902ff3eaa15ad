// Splits arbitrary lines; the first input byte chooses the deletion byte. The parts must lie
// inside the line, hold no NUL, and the headword may be empty only after a deletion.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "vqpack/parse_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::optional<char> deletion =
      data[0] == 0 ? std::nullopt : std::optional<char>(static_cast<char>(data[0]));
  std::vector<char> line(data + 1, data + size);
  const char* begin = line.data();
  const char* end = begin + line.size();
  const vqpack::ParsedLine parsed = vqpack::ParseLine(line.data(), line.size(), deletion);
  if (parsed.kind != vqpack::LineKind::kEntry) return 0;
  for (std::string_view part : {parsed.headword, parsed.translation}) {
    if (!part.empty() && (part.data() < begin || part.data() + part.size() > end)) __builtin_trap();
    if (part.find('\0') != std::string_view::npos) __builtin_trap();
  }
  if (parsed.headword.empty() && !deletion) __builtin_trap();
  return 0;
}
