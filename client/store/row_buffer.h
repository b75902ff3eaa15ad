// One record's stored values held in a single buffer: cheap to read in
// batches of thousands, and editable cell by cell.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kalvoro {

class RowBuffer {
 public:
  static constexpr int kMaxCells = 32;

  // `count` null cells.
  explicit RowBuffer(int count = 0);

  int64_t id = 0;

  bool IsNull(int cell) const { return (nulls_ >> cell) & 1u; }
  // The stored form of a cell that is not null.
  std::string_view View(int cell) const;
  std::optional<std::string> Get(int cell) const;
  // Appends the next cell while reading a record (cells in order).
  void Append(std::optional<std::string_view> value);
  void Set(int cell, const std::optional<std::string>& value);

  bool IsLoaded(int cell) const { return !((unloaded_ >> cell) & 1u); }
  void SetLoaded(int cell, bool loaded);

 private:
  std::string data_;
  std::array<uint32_t, kMaxCells> ends_{};
  int count_ = 0;
  uint32_t nulls_ = 0;
  uint32_t unloaded_ = 0;
};

}  // namespace kalvoro
