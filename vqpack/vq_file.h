// Bounded reading of a .vq file: no read goes past its end, whatever its header claims.
#pragma once

#include <cstdint>
#include <string>

#include "vqpack/vq_format.h"
#include "vqpack/zlib_stream.h"

namespace vqpack {

class VqFile {
 public:
  // Opens `path` (throws the open failure) and reads its header (throws the wrong-format
  // failure for a version other than 2 to 5 or a file too short for its header).
  explicit VqFile(const std::string& path);
  VqFile(const VqFile&) = delete;
  VqFile& operator=(const VqFile&) = delete;

  const std::string& path() const { return path_; }
  const VqHeader& header() const { return header_; }
  uint64_t header_length() const { return header_length_; }
  uint64_t size() const { return size_; }

  // Reads `n` bytes at `position` into `out`; false when they lie beyond the end or the read fails.
  bool ReadAt(uint64_t position, uint64_t n, std::string& out);

  // Reads the `zsize` bytes of a zlib stream at `position` that claims to inflate to `size`
  // bytes; false when they lie beyond the end or `size` is more than deflate can produce.
  bool ReadStreamBytes(uint64_t position, uint64_t zsize, uint64_t size, std::string& out);

  // Reads a zlib stream and inflates it to at most `size` bytes.
  InflateResult ReadStream(uint64_t position, uint64_t zsize, uint64_t size, std::string& out);

 private:
  struct Descriptor {
    int fd = -1;
    ~Descriptor();
  };
  std::string path_;
  Descriptor file_;
  uint64_t size_ = 0;
  VqHeader header_;
  uint64_t header_length_ = 0;
  std::string compressed_;
};

// Splits `data` into `count` strings each ending in a 00 byte; false when fewer are there.
// `visit(std::string_view)` gets each string.
template <typename Visit>
bool SplitStrings(std::string_view data, uint64_t count, Visit visit) {
  size_t at = 0;
  for (uint64_t i = 0; i < count; ++i) {
    const size_t end = data.find('\0', at);
    if (end == std::string_view::npos) return false;
    visit(data.substr(at, end - at));
    at = end + 1;
  }
  return true;
}

}  // namespace vqpack
