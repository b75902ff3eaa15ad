/*
 * Gathers the facts of the info report and formats them as text. ReadInfo takes the header from
 * VqFile, has ReadChecksums read the file in full, then follows the table of block positions and
 * folds the two sizes at each block's head into the statistics. Blocks are not decompressed, and a
 * checksum mismatch is recorded rather than thrown, so the report still comes out. FormatInfo
 * works on the finished VqInfo alone.
 */
#include "vqpack/info.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "vqpack/pack_error.h"
#include "vqpack/vq_file.h"

namespace vqpack {
namespace {

// A separate pass over the whole file: the sum of all but the last four bytes, and those bytes.
void ReadChecksums(const std::string& path, VqInfo& info) {
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) FailOpen(path);
  // The four extra bytes make room for the tail carried over in front of a full new chunk.
  std::vector<uint8_t> chunk(kChecksumChunk + 4);
  uint32_t sum = 0;
  size_t held = 0;  // bytes kept back in front of the chunk: they may be the last four
  for (;;) {
    const size_t got = std::fread(chunk.data() + held, 1, kChecksumChunk, file.get());
    if (got == 0) break;
    held += got;
    // A 10-byte file read in one go sums 6 bytes and holds 4; the next read gets 0 and ends the
    // loop with the stored checksum at the front of the chunk.
    const size_t summed = held > 4 ? held - 4 : 0;
    sum = FileChecksum(sum, chunk.data(), summed);
    std::copy(chunk.begin() + static_cast<long>(summed), chunk.begin() + static_cast<long>(held), chunk.begin());
    held -= summed;
  }
  // fread returns 0 on an error as well as at the end, so the two are told apart here; a file
  // under four bytes cannot hold a checksum.
  if (std::ferror(file.get()) || held < 4) FailOpen(path);
  info.crc = sum;
  info.crc_r = ReadU32(chunk.data());
}

void Update(TbiStats& s, uint32_t size, uint32_t zsize) {
  s.max_tbi_size = std::max(s.max_tbi_size, size);
  s.min_tbi_size = std::min(s.min_tbi_size, size);
  s.max_tbi_zsize = std::max(s.max_tbi_zsize, zsize);
  s.min_tbi_zsize = std::min(s.min_tbi_zsize, zsize);
}

void Line(std::string& out, const char* format, uint32_t value) {
  char line[64];
  std::snprintf(line, sizeof line, format, value);
  out += line;
}

// Goes through int32_t, so a minimum still at its initial 0xFFFFFFFF prints as -1.
void SignedLine(std::string& out, const char* format, uint32_t value) {
  char line[64];
  std::snprintf(line, sizeof line, format, static_cast<int32_t>(value));
  out += line;
}

}  // namespace

VqInfo ReadInfo(const std::string& path) {
  VqFile vq(path);
  VqInfo info;
  info.header = vq.header();
  ReadChecksums(path, info);

  const VqHeader& h = info.header;
  // The table lies behind the header, the compressed headwords and the compressed abbreviations;
  // the sum is 64-bit so that large sizes cannot wrap.
  const uint64_t table_position = vq.header_length() + uint64_t{h.words_zsize} + h.abbr_zsize;
  std::string table;
  if (!vq.ReadAt(table_position, uint64_t{4} * h.block_count, table)) FailFormat(path);
  std::string head;
  for (uint32_t b = 0; b < h.block_count; ++b) {
    const uint32_t position = ReadU32(reinterpret_cast<const uint8_t*>(table.data()) + 4 * b);
    if (!vq.ReadAt(position, kBlockHeadSize, head)) FailFormat(path);
    const auto* bytes = reinterpret_cast<const uint8_t*>(head.data());
    Update(info.stats, ReadU32(bytes), ReadU32(bytes + 4));
  }
  TbiStats& s = info.stats;
  // Adding half the range to the minimum avoids overflowing min + max: 250 and 500 give 375.
  // Without blocks, 0 - 0xFFFFFFFF wraps to 1, halves to 0 and leaves the mid value at 0xFFFFFFFF.
  s.mid_tbi_size = s.min_tbi_size + (s.max_tbi_size - s.min_tbi_size) / 2;
  s.mid_tbi_zsize = s.min_tbi_zsize + (s.max_tbi_zsize - s.min_tbi_zsize) / 2;
  return info;
}

std::string FormatInfo(const VqInfo& info) {
  const VqHeader& h = info.header;
  const TbiStats& s = info.stats;
  std::string out;
  if (h.flags & kFlagChecksum) {
    if (info.crc == info.crc_r) {
      out += "CRC - valid\n";
    } else {
      char line[80];
      std::snprintf(line, sizeof line, "WRONG CRC!!! crc=%x, crc_r=%x\n", info.crc, info.crc_r);
      out += line;
    }
  }
  SignedLine(out, "version = %d\n", static_cast<uint32_t>(h.version));
  SignedLine(out, "words = %d\n", h.words);
  SignedLine(out, "bc = %d\n", h.bc);
  out += h.abbr_count != 0 ? "abbr = present\n" : "abbr = not present\n";
  if (h.flags & kFlagSorted) out += "sorted\n";
  if (h.flags & kFlagNoAutoFormat) out += "dont auto format\n";
  SignedLine(out, "cp1 = %d\n", h.cp1);
  SignedLine(out, "cp2 = %d\n", h.cp2);
  SignedLine(out, "lcid = %d\n", h.lcid);
  out += "\n\n";
  Line(out, "flags = 0x%x\n", h.flags);
  SignedLine(out, "words_size = %d\n", h.words_size);
  SignedLine(out, "words_zsize = %d\n", h.words_zsize);
  if (h.abbr_count != 0) {
    SignedLine(out, "abbr_size = %d\n", h.abbr_size);
    SignedLine(out, "abbr_zsize = %d\n", h.abbr_zsize);
  }
  SignedLine(out, "block_count = %d\n", h.block_count);
  SignedLine(out, "min_tbi_size = %d\n", s.min_tbi_size);
  SignedLine(out, "min_tbi_zsize = %d\n", s.min_tbi_zsize);
  SignedLine(out, "max_tbi_size = %d\n", s.max_tbi_size);
  SignedLine(out, "max_tbi_zsize = %d\n", s.max_tbi_zsize);
  SignedLine(out, "mid_tbi_size = %d\n", s.mid_tbi_size);
  SignedLine(out, "mid_tbi_zsize = %d\n", s.mid_tbi_zsize);
  return out;
}

}  // namespace vqpack
