/*
 * Turns a source text into the content of a .vq file and hands it to WriteVq. Sorted packing loads
 * an EntryTable and leaves the translations to be converted block by block; unsorted packing
 * converts and places each entry while reading. Both paths fill the headwords, the word count and
 * the block count, and set build_block, which yields the data of one block on request. Pack then
 * completes the header and starts the writer, so all that build_block refers to must live until
 * WriteVq returns.
 */
#include "vqpack/pack.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "vqpack/entry_builder.h"
#include "vqpack/entry_table.h"
#include "vqpack/line_reader.h"
#include "vqpack/pack_error.h"
#include "vqpack/progress.h"
#include "vqpack/source_entries.h"
#include "vqpack/vq_writer.h"

namespace vqpack {
namespace {

void AppendWithNul(std::string& out, std::string_view text) {
  out.append(text);
  out.push_back('\0');
}

// Rounds up: 250 words at 100 per block give 3 blocks, 200 give 2 and none give 0.
uint32_t BlockCount(size_t words, uint32_t bc) { return static_cast<uint32_t>((words + bc - 1) / bc); }

// Sorted packing keeps every entry until the blocks are made; the blocks are built by the
// writer's threads, each converting translations with its own converters.
void ReadSorted(LineReader& reader, const std::string& source, const PackOptions& options, unsigned threads,
                EntryTable& table, VqContent& content) {
  Progress("read...");
  // Translations stay as read here because build_block converts them; passing true would convert
  // them twice.
  table.Read(reader, source, options, /*convert_translation=*/false, threads);
  Progress("sort...");
  const auto order = std::make_shared<std::vector<uint32_t>>(table.SortedOrder());
  // The order is all that is needed from the keys, so their memory goes before the blocks are
  // built.
  table.ReleaseKeys();
  Progress("block...");
  content.headwords.reserve(102400);
  for (uint32_t i : *order) AppendWithNul(content.headwords, table[i].headword);
  content.header.words = static_cast<uint32_t>(table.size());
  content.block_count = BlockCount(table.size(), options.bc);

  auto recoders = std::make_shared<std::vector<std::unique_ptr<TranslationRecoder>>>();
  for (unsigned w = 0; w < threads; ++w) recoders->push_back(std::make_unique<TranslationRecoder>(options));
  const uint32_t bc = options.bc;
  // The order and the recoders are shared with the closure and outlive this function, but the
  // table is held by reference and belongs to the caller. Worker numbers must stay below
  // `threads`, as they index the recoders.
  content.build_block = [&table, order, recoders, bc](size_t block, std::string& data, unsigned worker) {
    const size_t first = block * bc;
    // With 250 entries and bc 100, block 2 covers places 200 to 249 of the sorted order.
    const size_t last = std::min(order->size(), first + bc);
    for (size_t k = first; k < last; ++k) AppendWithNul(data, (*recoders)[worker]->Convert(table[(*order)[k]].translation));
  };
}

// Unsorted packing places each entry as it is read.
void ReadUnsorted(LineReader& reader, const std::string& source, const PackOptions& options, EntryBuilder& builder,
                  VqContent& content) {
  Progress("read & block...");
  auto blocks = std::make_shared<std::vector<std::string>>();
  content.headwords.reserve(102400);
  uint32_t words = 0;
  ForEachEntry(reader, source, options.deletion_byte, [&](std::string_view headword, std::string_view translation) {
    builder.Build(headword, translation, /*convert_translation=*/true);
    // Opens a block at words 0, 100, 200 and so on for bc 100. The first entry thus has a block to
    // go to, and no empty block follows a full last one.
    if (words % options.bc == 0) {
      if (!blocks->empty()) blocks->back().shrink_to_fit();
      blocks->emplace_back().reserve(1024);
    }
    AppendWithNul(content.headwords, builder.headword());
    AppendWithNul(blocks->back(), builder.translation());
    ++words;
  });
  content.header.words = words;
  content.block_count = blocks->size();
  content.build_block = [blocks](size_t block, std::string& data, unsigned) {
    // Swapping hands the text over instead of copying it, so each block can be requested only
    // once. Conversion is already done, hence the unused worker number.
    data.swap((*blocks)[block]);
    (*blocks)[block] = {};
  };
}

// Abbreviation records: abbreviation, two spaces, expansion, 00; bytes as read.
uint32_t ReadAbbreviations(const std::string& path, const PackOptions& options, std::string& records) {
  Progress("read abbr...");
  LineReader reader(path);
  records.reserve(10240);
  uint32_t count = 0;
  ForEachEntry(reader, path, options.deletion_byte, [&](std::string_view abbreviation, std::string_view expansion) {
    records.append(abbreviation);
    records.append("  ");
    AppendWithNul(records, expansion);
    ++count;
  });
  return count;
}

}  // namespace

uint32_t Pack(const std::string& source, const std::string& destination, const PackOptions& options,
              unsigned threads) {
  // Recoders and workers are numbered from 0 up to this count, so at least one is needed.
  threads = std::max(1u, threads);
  LineReader reader(source);
  reader.SkipByteOrderMark();

  VqContent content;
  // Declared out here because the sorted build_block reads its entries while WriteVq runs.
  EntryTable table;
  if (options.sort) {
    ReadSorted(reader, source, options, threads, table, content);
  } else {
    // May end with this branch: the unsorted build_block holds only finished blocks.
    EntryBuilder builder(options);
    ReadUnsorted(reader, source, options, builder, content);
  }

  VqHeader& header = content.header;
  header.bc = options.bc;
  header.flags = kFlagChecksum;
  if (!options.abbreviation_path.empty()) {
    header.abbr_count = ReadAbbreviations(options.abbreviation_path, options, content.abbreviations);
    header.flags |= kFlagAbbreviations;
  }
  if (options.sort) header.flags |= kFlagSorted;
  if (options.no_auto_format) header.flags |= kFlagNoAutoFormat;
  header.cp1 = static_cast<uint32_t>(options.OutputIndexCodePage());
  header.cp2 = static_cast<uint32_t>(options.OutputTranslationCodePage());
  header.lcid = static_cast<uint32_t>(options.lcid);

  Progress("compress & write...");
  WriteVq(destination, content, threads);
  return header.words;
}

}  // namespace vqpack
