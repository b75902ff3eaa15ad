// The length in words (title and text together) of every indexed article,
// as BM25 weighs it, kept in memory between queries: reading it from the
// index costs a lookup per hit, which for a common word is most of a
// query's time. Read again whenever another connection has changed the
// database since.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace kalvoro {

class Database;

class DocumentLengths {
 public:
  // Reads the lengths when the database changed since the last call (or on
  // the first). Call it inside the read transaction that queries the index,
  // so that both see the same articles. Throws Error when SQLite fails.
  void Refresh(Database& database);

  // Unknown for an article the index did not hold when read, or when the
  // articles' IDs are too scattered to keep.
  std::optional<uint32_t> Of(int64_t id) const {
    if (id < first_id_ || id - first_id_ >= static_cast<int64_t>(lengths_.size())) return std::nullopt;
    const uint32_t length = lengths_[static_cast<size_t>(id - first_id_)];
    if (length == kUnknown) return std::nullopt;
    return length;
  }

 private:
  static constexpr uint32_t kUnknown = UINT32_MAX;

  std::optional<int64_t> data_version_;
  int64_t first_id_ = 0;
  std::vector<uint32_t> lengths_;  // by ID from first_id_
};

}  // namespace kalvoro
