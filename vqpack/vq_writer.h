// Writes a version 5 .vq file: sections compressed on several threads, written in order,
// header and block table patched, checksum appended.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "vqpack/vq_format.h"

namespace vqpack {

struct VqContent {
  VqHeader header;            // the compressed lengths are filled in by the writer
  std::string headwords;      // every headword followed by a 00 byte
  std::string abbreviations;  // the records; written only when not empty
  size_t block_count = 0;
  // Fills `data` with the translations of block `block`, each followed by a 00 byte. Called
  // from worker `worker` (below the thread count) of the writer.
  std::function<void(size_t block, std::string& data, unsigned worker)> build_block;
};

// The output is the same whatever `threads` is.
void WriteVq(const std::string& path, VqContent& content, unsigned threads);

}  // namespace vqpack
