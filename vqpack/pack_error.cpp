/*
 * Each function pairs an error code with a finished message, newline included, and throws them as
 * a PackFailure, so control does not come back to the caller.
 */
#include "vqpack/pack_error.h"

namespace vqpack {

void FailOpen(const std::string& path) {
  throw PackFailure(PACK_ERR_OPEN, "error: can't open " + path + "\n");
}

void FailFormat(const std::string& path) {
  throw PackFailure(PACK_ERR_FORMAT, "wrong format " + path + "\n");
}

void FailFormatAtLine(const std::string& path, long long line) {
  throw PackFailure(PACK_ERR_FORMAT, "wrong format " + path + ", line = " + std::to_string(line) + "\n");
}

void FailInternal() {
  throw PackFailure(PACK_ERR_INTERNAL, "internal error\n");
}

}  // namespace vqpack
