// All entries of a lexicon source held in memory, with their collation keys, for sorting.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vqpack/byte_arena.h"
#include "vqpack/collation.h"
#include "vqpack/entry_builder.h"
#include "vqpack/line_reader.h"
#include "vqpack/pack_options.h"

namespace vqpack {

struct StoredEntry {
  std::string_view headword;
  std::string_view translation;
};

class EntryTable {
 public:
  // Reads every line of `reader` (named `path` in messages): void lines are skipped, the first
  // wrong-format line throws. Entries are built on `threads` threads with headwords in the
  // output code page; with `convert_translation` translations too, otherwise they stay as read.
  void Read(LineReader& reader, const std::string& path, const PackOptions& options, bool convert_translation,
            unsigned threads);

  size_t size() const { return entries_.size(); }
  const StoredEntry& operator[](size_t i) const { return entries_[i]; }

  // Entry indices in ascending key order, stable.
  std::vector<uint32_t> SortedOrder() const;
  bool SameKey(uint32_t a, uint32_t b) const { return KeyEqual(keys_[a], keys_[b]); }
  // Frees the keys once no more ordering or comparing is needed.
  void ReleaseKeys();

 private:
  // Strings one after the other, each ending where `ends` says.
  struct Packed {
    std::string bytes;
    std::vector<uint32_t> ends;
    void Add(std::string_view s) {
      bytes.append(s);
      ends.push_back(static_cast<uint32_t>(bytes.size()));
    }
  };
  // What building a run of entries produced: their keys, and their converted texts if any.
  struct BuiltChunk {
    Packed keys;
    Packed texts;
  };
  void BuildEntries(const PackOptions& options, bool convert_translation,
                    std::vector<std::unique_ptr<EntryBuilder>>& builders);

  ByteArena text_;
  std::vector<StoredEntry> entries_;
  std::vector<SortKey> keys_;
  std::vector<BuiltChunk> built_;
};

}  // namespace vqpack
