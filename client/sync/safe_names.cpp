/*
 * Checks server names before they become paths, and encodes text for addresses.
 */
#include "sync/safe_names.h"

#include "text/cp1251.h"
#include "text/percent_encoding.h"

namespace kalvoro {

bool IsSafeName(std::string_view name) {
  if (name == "." || name == "..") return false;
  // The explicit length keeps the NUL in the searched set.
  return name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::string AddressSegment(std::string_view cp1251_text) { return PercentEncode(Cp1251ToUtf8(cp1251_text), false); }

}  // namespace kalvoro
