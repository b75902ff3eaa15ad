// The server's replies as fields: record replies are runs of fields each ended
// by "$$$"; the information reply is words separated by runs of "$".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvoro {

// A downloaded record: its text fields in table order.
using ReplyRecord = std::vector<std::string>;

// Fills records of `fields_per_record` fields from the "$$$"-ended fields of
// `reply`, in order. A run of n "$" ends n / 3 fields, and the n % 3 "$" left
// over belong to the field before the run, so "10$" + "$$$" reads "10$" and
// "$$$$$$" two empty fields. Text after the last field end is ignored; a
// record left incomplete at the end has empty missing fields; field 4 keeps at
// most its first 16 characters.
std::vector<ReplyRecord> SplitRecords(std::string_view reply, size_t fields_per_record);

// Appends `value` to `reply` as one field that SplitRecords gives back whole. A
// value it could not is sent with a space put in: into every "$$$", and before
// a leading "$", which would read as the end of the field before.
void AppendField(std::string& reply, std::string_view value);

// The non-empty words of `reply` between runs of "$".
std::vector<std::string> SplitInfoWords(std::string_view reply);

}  // namespace kalvoro
