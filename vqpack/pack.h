// The packing job: a source text (and an abbreviation file) into a version 5 .vq file.
#pragma once

#include <cstdint>
#include <string>

#include "vqpack/pack_options.h"

namespace vqpack {

// Returns the number of entries packed; throws PackFailure. Translation blocks are compressed
// on `threads` threads; the file is the same for any thread count.
uint32_t Pack(const std::string& source, const std::string& destination, const PackOptions& options,
              unsigned threads);

}  // namespace vqpack
