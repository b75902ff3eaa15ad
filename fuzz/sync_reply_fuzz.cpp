// The server's replies: record replies of "$$$"-ended fields and the
// information reply. Checks the shape every split must have, and that fields
// written with AppendField (the input's pieces between NUL bytes) are read
// back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "sync/reply_fields.h"

namespace {

std::string WithoutSpaces(std::string_view text) {
  std::string out(text);
  out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
  return out;
}

void CheckSplit(std::string_view reply) {
  for (const size_t fields : {5u, 8u, 9u}) {
    const std::vector<kalvoro::ReplyRecord> records = kalvoro::SplitRecords(reply, fields);
    for (const kalvoro::ReplyRecord& record : records) {
      if (record.size() != fields || record[4].size() > 16) std::abort();
      for (const std::string& field : record)
        if (field.find("$$$") != std::string::npos) std::abort();
    }
  }
  for (const std::string& word : kalvoro::SplitInfoWords(reply))
    if (word.empty() || word.find('$') != std::string::npos) std::abort();
}

// Every value comes back: unchanged when the reader can give it back whole,
// otherwise with spaces put in and nothing else.
void CheckRoundTrip(std::string_view input) {
  std::vector<std::string_view> values;
  for (size_t start = 0;;) {
    const size_t end = std::min(input.find('\0', start), input.size());
    values.push_back(input.substr(start, end - start));
    if (end == input.size()) break;
    start = end + 1;
  }
  std::string reply;
  for (const std::string_view value : values) kalvoro::AppendField(reply, value);
  const std::vector<kalvoro::ReplyRecord> records = kalvoro::SplitRecords(reply, 1);
  if (records.size() != values.size()) std::abort();
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string& read = records[i][0];
    const bool whole = values[i].find("$$$") == std::string_view::npos && !values[i].starts_with('$');
    if (whole ? read != values[i] : WithoutSpaces(read) != WithoutSpaces(values[i])) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckSplit(input);
  CheckRoundTrip(input);
  return 0;
}
