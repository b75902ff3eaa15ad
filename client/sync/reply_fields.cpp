#include "sync/reply_fields.h"

#include <algorithm>

namespace kalvoro {
namespace {

constexpr std::string_view kFieldEnd = "$$$";
constexpr size_t kTimeField = 4;
constexpr size_t kTimeLength = 16;

// Walks the "$$$"-ended fields of a record reply. A run of n "$" holds n / 3
// field ends; the n % 3 "$" left over end the field before the run, so a field
// may end with "$" or "$$", and a run of 3k "$" after a field's text is that
// field's end followed by k - 1 empty fields.
class FieldReader {
 public:
  explicit FieldReader(std::string_view reply) : rest_(reply) {}

  bool Next(std::string_view& field) {
    if (empty_fields_ > 0) {
      --empty_fields_;
      field = {};
      return true;
    }
    const size_t end = rest_.find(kFieldEnd);
    if (end == std::string_view::npos) return false;
    const size_t run = std::min(rest_.find_first_not_of('$', end), rest_.size()) - end;
    field = rest_.substr(0, end + run % kFieldEnd.size());
    empty_fields_ = run / kFieldEnd.size() - 1;
    rest_.remove_prefix(end + run);
    return true;
  }

 private:
  std::string_view rest_;
  size_t empty_fields_ = 0;
};

}  // namespace

std::vector<ReplyRecord> SplitRecords(std::string_view reply, size_t fields_per_record) {
  std::vector<ReplyRecord> records;
  if (fields_per_record == 0) return records;
  size_t position = fields_per_record;  // no record open yet
  FieldReader reader(reply);
  for (std::string_view field; reader.Next(field);) {
    if (position == fields_per_record) {
      records.emplace_back(fields_per_record);
      position = 0;
    }
    if (position == kTimeField) field = field.substr(0, kTimeLength);
    records.back()[position++] = std::string(field);
  }
  return records;
}

void AppendField(std::string& reply, std::string_view value) {
  std::string field(value);
  for (size_t at; (at = field.find(kFieldEnd)) != std::string::npos;) field.replace(at, kFieldEnd.size(), "$ $$");
  if (!field.empty() && field.front() == '$') reply += ' ';
  reply.append(field).append(kFieldEnd);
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
