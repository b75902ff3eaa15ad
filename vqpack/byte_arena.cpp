/*
 * Copies strings one after another into the last chunk and opens a new chunk when the next string
 * does not fit.
 */
#include "vqpack/byte_arena.h"

#include <algorithm>
#include <cstring>

namespace vqpack {

std::string_view ByteArena::Store(std::string_view bytes) {
  if (capacity_ - used_ < bytes.size()) {
    // A string longer than kChunkSize gets a chunk of exactly its own size.
    capacity_ = std::max(kChunkSize, bytes.size());
    chunks_.push_back(std::make_unique_for_overwrite<char[]>(capacity_));
    used_ = 0;
  }
  char* at = chunks_.back().get() + used_;
  if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
  used_ += bytes.size();
  return {at, bytes.size()};
}

}  // namespace vqpack
