#include "reply_fields.h"

#include <algorithm>

namespace kalvoro {
namespace {

constexpr std::string_view kFieldEnd = "$$$";
constexpr size_t kTimeField = 4;
constexpr size_t kTimeLength = 16;

}  // namespace

std::vector<TRec> SplitRecords(std::string_view reply, size_t fields_per_record) {
  std::vector<TRec> records;
  if (fields_per_record == 0) return records;
  size_t position = fields_per_record;  // no record open yet
  for (size_t end; (end = reply.find(kFieldEnd)) != std::string_view::npos;) {
    std::string_view field = reply.substr(0, end);
    reply.remove_prefix(end + kFieldEnd.size());
    if (position == fields_per_record) {
      records.emplace_back(fields_per_record);
      position = 0;
    }
    if (position == kTimeField) field = field.substr(0, kTimeLength);
    records.back()[position++] = std::string(field);
  }
  return records;
}

std::vector<std::string_view> RecordField(std::string_view reply, size_t fields_per_record, size_t position) {
  std::vector<std::string_view> values;
  if (position >= fields_per_record) return values;
  for (size_t field = 0, end; (end = reply.find(kFieldEnd)) != std::string_view::npos; ++field) {
    if (field % fields_per_record == position) values.push_back(reply.substr(0, end));
    reply.remove_prefix(end + kFieldEnd.size());
  }
  return values;
}

std::vector<std::string> SplitInfoWords(std::string_view reply) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < reply.size()) {
    const size_t begin = reply.find_first_not_of('$', start);
    if (begin == std::string_view::npos) break;
    const size_t end = std::min(reply.find('$', begin), reply.size());
    words.emplace_back(reply.substr(begin, end - begin));
    start = end;
  }
  return words;
}

}  // namespace kalvoro
