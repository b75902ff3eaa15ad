// The .vq file: header layouts of versions 2 to 5, flags, block heads and the file checksum.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vqpack {

constexpr int16_t kVqVersion = 5;
constexpr size_t kVqHeaderSize = 50;  // versions 4 and 5
constexpr size_t kBlockHeadSize = 8;
constexpr size_t kChecksumChunk = 102400;

enum VqFlags : uint32_t {
  kFlagAbbreviations = 1,
  kFlagSorted = 2,
  kFlagChecksum = 4,
  kFlagNoAutoFormat = 8,
};

struct VqHeader {
  int16_t version = kVqVersion;
  uint32_t words = 0;
  uint32_t words_size = 0;
  uint32_t words_zsize = 0;
  uint32_t bc = 100;
  uint32_t block_count = 0;
  uint32_t abbr_count = 0;
  uint32_t abbr_size = 0;
  uint32_t abbr_zsize = 0;
  uint32_t flags = 0;
  uint32_t cp1 = 1251;
  uint32_t cp2 = 1251;
  uint32_t lcid = 25;
};

struct BlockHead {
  uint32_t size = 0;
  uint32_t zsize = 0;
};

std::array<uint8_t, kVqHeaderSize> EncodeHeader(const VqHeader& header);

// Header length of a version, or nothing for a version that is not 2 to 5.
std::optional<size_t> HeaderLength(int16_t version);

// Decodes a header of any readable version from `bytes`, which hold at least its length
// (HeaderLength of the version in the first two bytes); older versions get the defaults of
// the fields they lack.
VqHeader DecodeHeader(const uint8_t* bytes);

int16_t ReadVersion(const uint8_t* bytes);
uint32_t ReadU32(const uint8_t* bytes);
void WriteU32(uint8_t* bytes, uint32_t value);

// The Adler-32 sums started from 0 instead of 1, continued from `sum` over `data`.
uint32_t FileChecksum(uint32_t sum, const void* data, size_t size);

}  // namespace vqpack
