// The server's replies: record replies of "$$$"-ended fields and the
// information reply. Checks the shape every split must have.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "reply_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  for (const size_t fields : {5u, 8u, 9u}) {
    for (const kalvoro::TRec& record : kalvoro::SplitRecords(reply, fields)) {
      if (record.size() != fields || record[4].size() > 16) std::abort();
      for (const std::string& field : record)
        if (field.find("$$$") != std::string::npos) std::abort();
    }
  }
  for (const std::string& word : kalvoro::SplitInfoWords(reply))
    if (word.empty() || word.find('$') != std::string::npos) std::abort();
  return 0;
}
