// Test helpers for .vq files: packing small sources and reading fields back.
#pragma once

#include <cstdint>
#include <string>

#include "vqpack/pack.h"
#include "vqpack/test_files.h"
#include "vqpack/vq_format.h"

namespace vqpack::testing {

// "w<n>  t<n>" lines for n from 1 to `count`, CR LF ended.
inline std::string NumberedSource(int count) {
  std::string text;
  for (int n = 1; n <= count; ++n) text += "w" + std::to_string(n) + "  t" + std::to_string(n) + "\r\n";
  return text;
}

inline uint32_t U32At(const std::string& bytes, size_t at) {
  return ReadU32(reinterpret_cast<const uint8_t*>(bytes.data()) + at);
}

inline VqHeader HeaderOf(const std::string& bytes) {
  return DecodeHeader(reinterpret_cast<const uint8_t*>(bytes.data()));
}

inline void PutU32(std::string& bytes, size_t at, uint32_t value) {
  WriteU32(reinterpret_cast<uint8_t*>(bytes.data()) + at, value);
}

}  // namespace vqpack::testing
