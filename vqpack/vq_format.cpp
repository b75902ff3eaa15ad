/*
 * Translates between VqHeader and its bytes on disk, and computes the file checksum. Numbers are
 * assembled byte by byte, lowest first, so neither host byte order nor struct padding affects the
 * format. Encoding uses the 50-byte layout whatever the version field says, while decoding picks
 * the layout by version.
 */
#include "vqpack/vq_format.h"

#include <zlib.h>

namespace vqpack {

uint32_t ReadU32(const uint8_t* b) {
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
}

void WriteU32(uint8_t* b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The result is signed: bytes FF FF give -1, which HeaderLength rejects.
int16_t ReadVersion(const uint8_t* b) { return static_cast<int16_t>(b[0] | b[1] << 8); }

std::array<uint8_t, kVqHeaderSize> EncodeHeader(const VqHeader& h) {
  std::array<uint8_t, kVqHeaderSize> b{};
  const auto version = static_cast<uint16_t>(h.version);
  b[0] = static_cast<uint8_t>(version);
  b[1] = static_cast<uint8_t>(version >> 8);
  // The order here is the file layout, field i lying at 2 + 4 * i: bc at 14, lcid at 46. It must
  // match the list in DecodeHeader.
  const uint32_t fields[] = {h.words,      h.words_size, h.words_zsize, h.bc,    h.block_count, h.abbr_count,
                             h.abbr_size,  h.abbr_zsize, h.flags,       h.cp1,   h.cp2,         h.lcid};
  for (size_t i = 0; i < std::size(fields); ++i) WriteU32(b.data() + 2 + 4 * i, fields[i]);
  return b;
}

// The lengths follow from the fields: 4 + 8 * 4 = 36, 2 + 9 * 4 = 38 and 2 + 12 * 4 = 50.
std::optional<size_t> HeaderLength(int16_t version) {
  switch (version) {
    case 2:
      return 36;
    case 3:
      return 38;
    case 4:
    case 5:
      return kVqHeaderSize;
    default:
      return std::nullopt;
  }
}

VqHeader DecodeHeader(const uint8_t* b) {
  VqHeader h;
  h.version = ReadVersion(b);
  // These fields start at offset 4 and include no bc, which keeps its default of 100, as do the
  // code pages and lcid.
  if (h.version == 2) {
    h.words = ReadU32(b + 4);
    h.words_size = ReadU32(b + 8);
    h.words_zsize = ReadU32(b + 12);
    h.block_count = ReadU32(b + 16);
    h.abbr_count = ReadU32(b + 20);
    h.abbr_size = ReadU32(b + 24);
    h.abbr_zsize = ReadU32(b + 28);
    h.flags = ReadU32(b + 32);
    return h;
  }
  uint32_t* fields[] = {&h.words,      &h.words_size, &h.words_zsize, &h.bc,  &h.block_count, &h.abbr_count,
                        &h.abbr_size,  &h.abbr_zsize, &h.flags,       &h.cp1, &h.cp2,         &h.lcid};
  const size_t count = h.version == 3 ? 9 : std::size(fields);  // version 3 ends after flags
  for (size_t i = 0; i < count; ++i) *fields[i] = ReadU32(b + 2 + 4 * i);
  return h;
}

uint32_t FileChecksum(uint32_t sum, const void* data, size_t size) {
  // zlib's adler32 continues the two sums held in `sum`; starting from 0 gives the file checksum.
  const auto* bytes = static_cast<const Bytef*>(data);
  // adler32 takes a uInt length, so larger data goes in parts of at most 1 GiB. Empty data leaves
  // `sum` unchanged.
  while (size > 0) {
    const uInt part = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
    sum = static_cast<uint32_t>(adler32(sum, bytes, part));
    bytes += part;
    size -= part;
  }
  return sum;
}

}  // namespace vqpack
