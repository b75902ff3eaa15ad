#include "vqpack/unpack.h"

#include <algorithm>
#include <vector>

#include "vqpack/pack_error.h"
#include "vqpack/text_output.h"
#include "vqpack/vq_file.h"

namespace vqpack {
namespace {

// Reads and inflates a section of the .vq file; damage is the file's wrong format.
void ReadSection(VqFile& vq, uint64_t position, uint64_t zsize, uint64_t size, std::string& out) {
  switch (vq.ReadStream(position, zsize, size, out)) {
    case InflateResult::kOk:
      return;
    case InflateResult::kDamaged:
      FailFormat(vq.path());
    case InflateResult::kFailed:
      FailInternal();
  }
}

void WriteAbbreviations(const std::string& records, uint32_t count, const std::string& vq_path,
                        const std::string& output_path) {
  // Checked in full before the file is created, so a damaged section leaves no file behind.
  if (!SplitStrings(records, count, [](std::string_view) {})) FailFormat(vq_path);
  if (output_path.empty()) return;
  TextOutput out(output_path);
  SplitStrings(records, count, [&](std::string_view record) {
    out.Append(record);
    out.Append("\r\n");
  });
  out.Close();
}

// The translation blocks, loaded one at a time in entry order. (Inflating ahead on other
// threads was tried: the hand-overs cost more than they gained, gzip -dc being the measure.)
class BlockCursor {
 public:
  BlockCursor(VqFile& vq, std::vector<uint32_t> table) : vq_(vq), table_(std::move(table)) {}

  // The translation of entry `i`; a missing or damaged block fails naming the entry.
  std::string_view Translation(uint32_t i) {
    const VqHeader& h = vq_.header();
    if (h.bc == 0) FailFormatAtLine(vq_.path(), i);
    const uint32_t block = i / h.bc;
    const uint32_t place = i % h.bc;
    if (block != loaded_) Load(block, i);
    at_ = place == 0 ? 0 : next_;
    const size_t end = data_.find('\0', at_);
    if (end == std::string::npos) FailFormatAtLine(vq_.path(), i);
    next_ = end + 1;
    return std::string_view(data_).substr(at_, end - at_);
  }

 private:
  void Load(uint32_t block, uint32_t i) {
    if (block >= table_.size() || !vq_.ReadAt(table_[block], kBlockHeadSize, head_)) FailFormatAtLine(vq_.path(), i);
    const auto* bytes = reinterpret_cast<const uint8_t*>(head_.data());
    const uint32_t size = ReadU32(bytes);
    if (!vq_.ReadStreamBytes(uint64_t{table_[block]} + kBlockHeadSize, ReadU32(bytes + 4), size, compressed_)) {
      FailFormatAtLine(vq_.path(), i);
    }
    switch (inflater_.Inflate(compressed_, size, data_)) {
      case InflateResult::kOk:
        break;
      case InflateResult::kDamaged:
        FailFormatAtLine(vq_.path(), i);
      case InflateResult::kFailed:
        FailInternal();
    }
    loaded_ = block;
  }

  VqFile& vq_;
  std::vector<uint32_t> table_;
  Inflater inflater_;
  std::string head_, compressed_, data_;
  int64_t loaded_ = -1;
  size_t at_ = 0, next_ = 0;
};

}  // namespace

uint32_t Unpack(const std::string& vq_path, const std::string& destination, const std::string& abbreviation_output) {
  VqFile vq(vq_path);
  TextOutput out(destination);
  const VqHeader& h = vq.header();

  uint64_t position = vq.header_length();
  std::string headwords;
  ReadSection(vq, position, h.words_zsize, h.words_size, headwords);
  position += h.words_zsize;
  if (!SplitStrings(headwords, h.words, [](std::string_view) {})) FailFormat(vq_path);

  if (h.abbr_size != 0) {
    std::string records;
    ReadSection(vq, position, h.abbr_zsize, h.abbr_size, records);
    position += h.abbr_zsize;
    WriteAbbreviations(records, h.abbr_count, vq_path, abbreviation_output);
  }

  std::string table_bytes;
  if (!vq.ReadAt(position, uint64_t{4} * h.block_count, table_bytes)) FailFormat(vq_path);
  std::vector<uint32_t> table(h.block_count);
  for (size_t b = 0; b < table.size(); ++b) table[b] = ReadU32(reinterpret_cast<const uint8_t*>(table_bytes.data()) + 4 * b);

  BlockCursor blocks(vq, std::move(table));
  // The headwords were counted above: each one ends in a 00 byte.
  const char* headword = headwords.data();
  for (uint32_t i = 0; i < h.words; ++i) {
    const std::string_view word(headword);
    out.AppendEntry(word, blocks.Translation(i));
    headword += word.size() + 1;
  }
  out.Close();
  return h.words;
}

}  // namespace vqpack
