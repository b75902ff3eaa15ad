// The replies of the encyclopedia's client protocol, built from a program
// folder's database: record replies of "$$$"-ended fields and the information
// reply.
#pragma once

#include <cstdint>
#include <string>

namespace kalvoro {

class ProgramFolder;

struct BatchSizes {
  int texts = 500;      // article records per new-texts reply
  int index = 2000;     // article index records per reply
  int pictures = 500;   // picture records per reply
};

class ProtocolReplies {
 public:
  ProtocolReplies(ProgramFolder& data, BatchSizes sizes) : data_(data), sizes_(sizes) {}

  // Newest edit time, articles after `last_version`, pictures after `last_picture`.
  std::string Info(int64_t last_version, int64_t last_picture);
  // Article versions after `last_version` in VER order; a batch never splits
  // articles that share one VER, so the next request can resume after it.
  std::string NewTexts(int64_t last_version);
  // The one article with this ID (empty when there is none).
  std::string Refresh(int64_t id);
  // Index records (all fields but the text) from `first_id` on, in ID order.
  std::string Index(int64_t first_id);
  // Picture records from `first_id` on, in ID order.
  std::string Pictures(int64_t first_id);

 private:
  ProgramFolder& data_;
  BatchSizes sizes_;
};

}  // namespace kalvoro
