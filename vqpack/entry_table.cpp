#include "vqpack/entry_table.h"

#include <algorithm>
#include <memory>

#include "vqpack/entry_builder.h"
#include "vqpack/parallel.h"
#include "vqpack/source_entries.h"

namespace vqpack {
namespace {
constexpr size_t kChunkEntries = 1 << 16;
}

void EntryTable::Read(LineReader& reader, const std::string& path, const PackOptions& options,
                      bool convert_translation, unsigned threads) {
  // Converters and the collation are opened first, so an unknown code page or locale is
  // reported before any reading.
  std::vector<std::unique_ptr<EntryBuilder>> builders(std::max(1u, threads));
  builders[0] = std::make_unique<EntryBuilder>(options);

  ForEachEntry(reader, path, options.deletion_byte, [&](std::string_view headword, std::string_view translation) {
    entries_.push_back({text_.Store(headword), text_.Store(translation)});
  });
  BuildEntries(options, convert_translation, builders);
}

void EntryTable::BuildEntries(const PackOptions& options, bool convert_translation,
                              std::vector<std::unique_ptr<EntryBuilder>>& builders) {
  // Each chunk of entries is built by one worker with its own converters and collation, and
  // its results go to its own buffer: the outcome does not depend on the threads.
  const size_t chunks = (entries_.size() + kChunkEntries - 1) / kChunkEntries;
  built_.assign(chunks, {});
  // Only what the options change is copied; the rest stays where the reading stored it.
  const bool copy_headword = builders[0]->converts_headword();
  const bool copy_translation = convert_translation && builders[0]->converts_translation();
  ParallelFor(chunks, static_cast<unsigned>(builders.size()), [&](size_t chunk, unsigned worker) {
    if (!builders[worker]) builders[worker] = std::make_unique<EntryBuilder>(options);
    EntryBuilder& builder = *builders[worker];
    BuiltChunk& out = built_[chunk];
    const size_t first = chunk * kChunkEntries;
    const size_t last = std::min(entries_.size(), first + kChunkEntries);
    for (size_t i = first; i < last; ++i) {
      builder.Build(entries_[i].headword, entries_[i].translation, convert_translation);
      out.keys.Add(builder.sort_key());
      if (copy_headword) out.texts.Add(builder.headword());
      if (copy_translation) out.texts.Add(builder.translation());
    }
    out.keys.bytes.shrink_to_fit();
    out.texts.bytes.shrink_to_fit();
  });

  keys_.resize(entries_.size());
  for (size_t chunk = 0; chunk < chunks; ++chunk) {
    const BuiltChunk& in = built_[chunk];
    size_t key_at = 0, text_at = 0, text = 0;
    auto next_text = [&] {
      const size_t begin = text_at;
      text_at = in.texts.ends[text++];
      return std::string_view(in.texts.bytes).substr(begin, text_at - begin);
    };
    for (size_t k = 0, i = chunk * kChunkEntries; k < in.keys.ends.size(); ++k, ++i) {
      keys_[i] = std::string_view(in.keys.bytes).substr(key_at, in.keys.ends[k] - key_at);
      key_at = in.keys.ends[k];
      if (copy_headword) entries_[i].headword = next_text();
      if (copy_translation) entries_[i].translation = next_text();
    }
  }
}

std::vector<uint32_t> EntryTable::SortedOrder() const { return vqpack::SortedOrder(keys_); }

void EntryTable::ReleaseKeys() {
  keys_ = {};
  for (BuiltChunk& chunk : built_) chunk.keys = {};
}

}  // namespace vqpack
