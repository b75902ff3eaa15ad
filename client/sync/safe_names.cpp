#include "safe_names.h"

#include "cp1251.h"

namespace kalvoro {

bool IsSafeName(std::string_view name) {
  if (name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::string AddressSegment(std::string_view cp1251_text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : Cp1251ToUtf8(cp1251_text)) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                       byte == '-' || byte == '.' || byte == '_' || byte == '~';
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

}  // namespace kalvoro
