/*
 * Parses every line of a source and collects numbered messages instead of stopping at the first
 * wrong one. The formatter then turns the result into the printed text.
 */
#include "vqpack/test_source.h"

#include "vqpack/line_reader.h"
#include "vqpack/parse_line.h"

namespace vqpack {

SourceTestResult TestSource(const std::string& path) {
  SourceTestResult result;
  try {
    LineReader reader(path);
    reader.SkipByteOrderMark();
    char* line;
    size_t size;
    while (reader.ReadLine(line, size)) {
      result.lines = reader.line_number();
      // The deletion byte cannot change the kind of a line, so none is passed.
      const LineKind kind = ParseLine(line, size, std::nullopt).kind;
      if (kind == LineKind::kVoid) {
        result.report += "warning: void line, line = " + std::to_string(result.lines) + "\n";
      } else if (kind == LineKind::kWrongFormat) {
        result.report += "error: wrong format, line = " + std::to_string(result.lines) + "\n";
        ++result.errors;
      }
    }
  } catch (const PackFailure& failure) {
    // Replaces everything gathered so far, so the totals show 0 lines.
    result = {failure.error(), failure.what(), 0, 0};
    return result;
  }
  if (result.errors > 0) {
    result.error = PACK_ERR_FORMAT;
  } else {
    result.report.clear();  // warnings alone are not shown
  }
  return result;
}

std::string FormatSourceTest(const SourceTestResult& result) {
  std::string out;
  // The report already ends in a newline, so this adds an empty line.
  if (result.error != PACK_ERR_OK) out = result.report + "\n";
  out += "\ntotal lines: " + std::to_string(result.lines) + "\ntotal errors: " + std::to_string(result.errors);
  return out;
}

}  // namespace vqpack
