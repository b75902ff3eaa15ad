// The unpacking job: a .vq file back into source text.
#pragma once

#include <cstdint>
#include <string>

namespace vqpack {

// Writes every entry as "headword  translation" with CR LF, in index order, and the
// abbreviations into `abbreviation_output` when it is not empty and the file has them.
// Returns the number of entries written; throws PackFailure.
uint32_t Unpack(const std::string& vq_path, const std::string& destination, const std::string& abbreviation_output);

}  // namespace vqpack
