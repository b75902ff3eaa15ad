// The "-test" job: checks every line of a source text without packing it.
#pragma once

#include <string>

#include "vqpack/pack_error.h"

namespace vqpack {

struct SourceTestResult {
  PackError error = PACK_ERR_OK;  // PACK_ERR_OPEN or PACK_ERR_FORMAT (wrong-format lines)
  std::string report;            // the open failure, or the warnings and errors in line order
  long long lines = 0;
  long long errors = 0;
};

SourceTestResult TestSource(const std::string& path);

// What the job prints: the report when there is a failure, then the totals.
std::string FormatSourceTest(const SourceTestResult& result);

}  // namespace vqpack
