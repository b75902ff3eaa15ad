/*
 * Writes a complete .vq file. All sections are compressed in memory by several threads, then one
 * thread writes header, headwords, abbreviations, block table and blocks in that order. Header and
 * table are written twice: first to reserve their room, then with the sizes and positions known by
 * then. A last pass over the closed file appends the checksum.
 */
#include "vqpack/vq_writer.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "vqpack/pack_error.h"
#include "vqpack/parallel.h"
#include "vqpack/zlib_stream.h"

namespace vqpack {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Sizes and positions are stored in 32 bits; a larger one, such as a block starting beyond 4 GiB,
// fails the job instead of being cut to its low bits.
uint32_t Length32(size_t n) {
  if (n > std::numeric_limits<uint32_t>::max()) FailInternal();
  return static_cast<uint32_t>(n);
}

class OutputFile {
 public:
  explicit OutputFile(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {
    if (!file_) FailOpen(path_);
  }
  void Write(const void* data, size_t size) {
    if (size && std::fwrite(data, 1, size, file_.get()) != size) FailOpen(path_);
  }
  void Write(const std::string& s) { Write(s.data(), s.size()); }
  uint64_t Position() {
    const long p = std::ftell(file_.get());
    if (p < 0) FailOpen(path_);
    return static_cast<uint64_t>(p);
  }
  void Seek(uint64_t position) {
    if (std::fseek(file_.get(), static_cast<long>(position), SEEK_SET) != 0) FailOpen(path_);
  }
  void Close() {
    // Data still buffered by stdio is written here, so a full disk may show up only now.
    if (std::fclose(file_.release()) != 0) FailOpen(path_);
  }

 private:
  std::string path_;
  File file_;
};

struct CompressedBlock {
  uint32_t size = 0;
  std::string stream;
};

// Reopens the written file, sums all of it and appends the sum.
void AppendChecksum(const std::string& path) {
  // "r+b" opens for reading and writing without truncating.
  File file(std::fopen(path.c_str(), "r+b"));
  if (!file) FailOpen(path);
  std::vector<char> chunk(kChecksumChunk);
  uint32_t sum = 0;
  size_t got;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0) sum = FileChecksum(sum, chunk.data(), got);
  // fread returns 0 on an error as well as at the end, so ferror tells them apart. The seek also
  // prepares the stream for writing after reading.
  if (std::ferror(file.get()) || std::fseek(file.get(), 0, SEEK_END) != 0) FailOpen(path);
  uint8_t bytes[4];
  WriteU32(bytes, sum);
  if (std::fwrite(bytes, 1, 4, file.get()) != 4 || std::fclose(file.release()) != 0) FailOpen(path);
}

}  // namespace

// Fills in the sizes and block count in content.header itself; the other header fields must be set
// by the caller.
void WriteVq(const std::string& path, VqContent& content, unsigned threads) {
  VqHeader& header = content.header;
  header.words_size = Length32(content.headwords.size());
  header.abbr_size = Length32(content.abbreviations.size());
  header.block_count = Length32(content.block_count);

  OutputFile out(path);
  out.Write(EncodeHeader(header).data(), kVqHeaderSize);

  // Tasks 0 and 1 are the headword and abbreviation sections, the rest the blocks; each is an
  // independent stream, so the bytes do not depend on which thread made them.
  std::string headword_stream, abbreviation_stream;
  // Sized before the threads start, so each task fills its own element without a lock.
  std::vector<CompressedBlock> blocks(content.block_count);
  // One pair of working buffers per worker, reused from block to block; worker numbers must stay
  // below `threads`.
  std::vector<std::string> raw(threads), scratch(threads);
  ParallelFor(2 + content.block_count, threads, [&](size_t task, unsigned worker) {
    if (task == 0) {
      Compress(content.headwords, headword_stream);
    } else if (task == 1) {
      // Compressing nothing would still yield a few bytes. Unpack skips this section without
      // advancing when abbr_size is 0, so the stream must then be empty or the table would be
      // sought too early.
      if (!content.abbreviations.empty()) Compress(content.abbreviations, abbreviation_stream);
    } else {
      CompressedBlock& block = blocks[task - 2];
      raw[worker].clear();
      // Tasks are offset by two: task 2 builds block 0.
      content.build_block(task - 2, raw[worker], worker);
      block.size = Length32(raw[worker].size());
      Compress(raw[worker], scratch[worker]);
      block.stream.assign(scratch[worker]);  // exact size: the working buffer is larger
    }
  });
  header.words_zsize = Length32(headword_stream.size());
  header.abbr_zsize = Length32(abbreviation_stream.size());

  out.Write(headword_stream);
  out.Write(abbreviation_stream);
  const uint64_t table_position = out.Position();
  std::vector<uint8_t> table(4 * blocks.size());
  out.Write(table.data(), table.size());
  for (size_t b = 0; b < blocks.size(); ++b) {
    // The position is taken before the head is written, so the entry points at the head. The first
    // one is table_position + 4 * block count.
    WriteU32(table.data() + 4 * b, Length32(out.Position()));
    uint8_t head[kBlockHeadSize];
    WriteU32(head, blocks[b].size);
    WriteU32(head + 4, Length32(blocks[b].stream.size()));
    out.Write(head, sizeof head);
    out.Write(blocks[b].stream);
    blocks[b].stream = {};
  }
  // Both rewrites have the same length as the first writes, so nothing after them moves.
  out.Seek(0);
  out.Write(EncodeHeader(header).data(), kVqHeaderSize);
  out.Seek(table_position);
  out.Write(table.data(), table.size());
  out.Close();
  // Must follow Close: the sum has to cover the final header and table as they stand in the file.
  // The four bytes it appends are not part of the sum.
  AppendChecksum(path);
}

}  // namespace vqpack
