/*
 * Copies unreserved bytes and writes the others as "%" with two upper-case hexadecimal digits.
 */
#include "text/percent_encoding.h"

namespace kalvoro {

std::string PercentEncode(std::string_view bytes, bool keepSlash) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (const char c : bytes) {
    // char may be signed; without the cast a byte such as 0xD0 could give a negative index into
    // kHex.
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                       byte == '-' || byte == '.' || byte == '_' || byte == '~' || (keepSlash && byte == '/');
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
