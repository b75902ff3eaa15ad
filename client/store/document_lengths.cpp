#include "store/document_lengths.h"

#include <string_view>

#include "store/database.h"
#include "store/statement.h"

namespace kalvoro {
namespace {

// IDs spread over more slots than this per article are not kept: the hits
// then read their lengths from the index one by one.
constexpr int64_t kSlotsPerArticle = 8;
constexpr int64_t kSlack = 1 << 20;

// The sum of the varints (SQLite's encoding: 7 bits a byte, high bit set
// while more follow) that FTS5 keeps per column of a row.
uint32_t SumOfVarints(std::string_view bytes) {
  uint64_t sum = 0;
  uint64_t value = 0;
  int used = 0;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (used == 8) {  // the ninth byte gives all its bits
      value = (value << 8) | byte;
      used = 9;
    } else {
      value = (value << 7) | (byte & 0x7F);
      ++used;
    }
    if (used == 9 || !(byte & 0x80)) {
      sum += value;
      value = 0;
      used = 0;
    }
  }
  return sum >= UINT32_MAX ? UINT32_MAX - 1 : static_cast<uint32_t>(sum);
}

}  // namespace

void DocumentLengths::Refresh(Database& database) {
  Statement version(database, "PRAGMA data_version");
  version.Step();
  const int64_t now = version.ColumnInteger(0);
  if (data_version_ == now) return;
  lengths_.clear();
  Statement span(database, "SELECT min(id), max(id), count(*) FROM search_index_docsize");
  span.Step();
  const int64_t first = span.ColumnInteger(0);
  const int64_t slots = span.ColumnInteger(1) - first + 1;
  const int64_t rows = span.ColumnInteger(2);
  if (rows > 0 && slots <= rows * kSlotsPerArticle + kSlack) {
    first_id_ = first;
    lengths_.assign(static_cast<size_t>(slots), kUnknown);
    Statement sizes(database, "SELECT id, sz FROM search_index_docsize");
    while (sizes.Step()) {
      const int64_t slot = sizes.ColumnInteger(0) - first;
      if (slot >= 0 && slot < slots) lengths_[static_cast<size_t>(slot)] = SumOfVarints(sizes.ColumnText(1));
    }
  }
  data_version_ = now;
}

}  // namespace kalvoro
