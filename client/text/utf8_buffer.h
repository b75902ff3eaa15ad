// cp1251 texts converted to UTF-8 one after another in the same memory: a
// stream of texts (the fields of many records) converted without an
// allocation each.
#pragma once

#include <string>
#include <string_view>

namespace kalvoro {

class Utf8Buffer {
 public:
  // The UTF-8 form of `cp1251` (as Cp1251ToUtf8 gives it), valid until the
  // next conversion.
  std::string_view Convert(std::string_view cp1251);

 private:
  std::string bytes_;  // only grows
};

}  // namespace kalvoro
