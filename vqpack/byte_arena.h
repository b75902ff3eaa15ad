// Append-only byte storage in chunks, so stored strings never move and growth never copies.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace vqpack {

class ByteArena {
 public:
  // Copies `bytes` in and returns the stored copy.
  std::string_view Store(std::string_view bytes);

 private:
  static constexpr size_t kChunkSize = 1 << 20;
  std::vector<std::unique_ptr<char[]>> chunks_;
  size_t used_ = kChunkSize;      // bytes used in the last chunk
  size_t capacity_ = kChunkSize;  // size of the last chunk
};

}  // namespace vqpack
