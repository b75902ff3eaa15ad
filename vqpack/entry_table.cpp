#include "entry_table.h"

#include "pack_error.h"
#include "parse_line.h"

namespace vqpack {

void EntryTable::Read(LineReader& reader, const std::string& path, const PackOptions& options,
                      EntryBuilder& builder, bool convert_translation) {
  char* line;
  size_t size;
  while (reader.ReadLine(line, size)) {
    const ParsedLine parsed = ParseLine(line, size, options.deletion_byte);
    if (parsed.kind == LineKind::kVoid) continue;
    if (parsed.kind == LineKind::kWrongFormat) FailFormatAtLine(path, reader.line_number());
    builder.Build(parsed.headword, parsed.translation, convert_translation);
    entries_.push_back({text_.Store(builder.headword()), text_.Store(builder.translation())});
    keys_.push_back(key_bytes_.Store(builder.sort_key()));
  }
}

std::vector<uint32_t> EntryTable::SortedOrder() const { return vqpack::SortedOrder(keys_); }

void EntryTable::ReleaseKeys() {
  keys_ = {};
  key_bytes_ = {};
}

}  // namespace vqpack
