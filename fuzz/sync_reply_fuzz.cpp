// The server's replies: record replies of "$$$"-ended fields and the
// information reply. Checks the shape every split must have, and that a look
// at one field of each record agrees with the records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "reply_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  for (const size_t fields : {5u, 8u, 9u}) {
    const std::vector<kalvoro::TRec> records = kalvoro::SplitRecords(reply, fields);
    for (const kalvoro::TRec& record : records) {
      if (record.size() != fields || record[4].size() > 16) std::abort();
      for (const std::string& field : record)
        if (field.find("$$$") != std::string::npos) std::abort();
    }
    // The look-ahead at the numbers and editions sees what the records will hold.
    for (const size_t position : {0u, 1u}) {
      const std::vector<std::string_view> column = kalvoro::RecordField(reply, fields, position);
      if (column.size() > records.size()) std::abort();
      for (size_t i = 0; i < column.size(); ++i)
        if (column[i] != records[i][position]) std::abort();
    }
  }
  for (const std::string& word : kalvoro::SplitInfoWords(reply))
    if (word.empty() || word.find('$') != std::string::npos) std::abort();
  return 0;
}
