// The "-info" job: header, checksum state and block statistics of a .vq file.
#pragma once

#include <cstdint>
#include <string>

#include "vqpack/vq_format.h"

namespace vqpack {

struct TbiStats {
  uint32_t max_tbi_size = 0;
  uint32_t min_tbi_size = 0xFFFFFFFF;
  uint32_t mid_tbi_size = 0;
  uint32_t max_tbi_zsize = 0;
  uint32_t min_tbi_zsize = 0xFFFFFFFF;
  uint32_t mid_tbi_zsize = 0;
};

struct VqInfo {
  VqHeader header;
  uint32_t crc = 0;    // computed over all but the last four bytes
  uint32_t crc_r = 0;  // stored in the last four bytes
  TbiStats stats;
};

// Throws PackFailure.
VqInfo ReadInfo(const std::string& path);

std::string FormatInfo(const VqInfo& info);

}  // namespace vqpack
