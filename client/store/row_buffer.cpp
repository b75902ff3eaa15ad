/*
 * Packs a record's cells end to end in one string and finds each by the end offsets, with one bit
 * per cell for null and for not loaded.
 */
#include "store/row_buffer.h"

namespace kalvoro {

RowBuffer::RowBuffer(int count) {
  for (int i = 0; i < count; ++i) Append(std::nullopt);
}

std::string_view RowBuffer::View(int cell) const {
  const uint32_t begin = cell == 0 ? 0 : ends_[cell - 1];
  return std::string_view(data_).substr(begin, ends_[cell] - begin);
}

std::optional<std::string> RowBuffer::Get(int cell) const {
  if (IsNull(cell)) return std::nullopt;
  return std::string(View(cell));
}

// A null repeats the previous end, so only its bit tells it from an empty text.
void RowBuffer::Append(std::optional<std::string_view> value) {
  if (value)
    data_ += *value;
  else
    nulls_ |= 1u << count_;
  ends_[count_] = static_cast<uint32_t>(data_.size());
  ++count_;
}

void RowBuffer::Set(int cell, const std::optional<std::string>& value) {
  const uint32_t begin = cell == 0 ? 0 : ends_[cell - 1];
  const std::string_view text = value ? std::string_view(*value) : std::string_view();
  data_.replace(begin, ends_[cell] - begin, text);
  // Signed, since a shorter text moves later ends back. With ends 3, 5, 9, putting four bytes in
  // cell 1 gives delta 2 and ends 3, 7, 11.
  const int64_t delta = static_cast<int64_t>(text.size()) - (static_cast<int64_t>(ends_[cell]) - begin);
  for (int i = cell; i < count_; ++i) ends_[i] = static_cast<uint32_t>(ends_[i] + delta);
  nulls_ = value ? (nulls_ & ~(1u << cell)) : (nulls_ | (1u << cell));
  SetLoaded(cell, true);
}

void RowBuffer::SetLoaded(int cell, bool loaded) {
  unloaded_ = loaded ? (unloaded_ & ~(1u << cell)) : (unloaded_ | (1u << cell));
}

}  // namespace kalvoro
