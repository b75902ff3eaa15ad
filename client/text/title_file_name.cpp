#include "text/title_file_name.h"

#include <cstdint>

#include "text/cp1251.h"

namespace kalvoro {

namespace {

constexpr char kEscape = '%';
constexpr std::string_view kShortenedMark = "%~";
constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendEscaped(unsigned char byte, std::string& out) {
  out += kEscape;
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0xF];
}

// FNV-1a, 64 bits: enough to keep apart the few titles that share a long
// beginning.
std::string HashText(std::string_view bytes) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  std::string text(16, '0');
  for (size_t i = text.size(); i-- > 0; hash >>= 4) text[i] = kHexDigits[hash & 0xF];
  return text;
}

// Where a name may be cut at or before `limit`: not inside a UTF-8 character
// and not inside an escape.
size_t CutPoint(std::string_view name, size_t limit) {
  size_t cut = std::min(limit, name.size());
  while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  for (size_t back = 1; back <= 2 && back <= cut; ++back)
    if (name[cut - back] == kEscape) return cut - back;
  return cut;
}

bool IsLinkSpecial(unsigned char c) {
  if (c < 0x20 || c == 0x7F) return true;
  switch (c) {
    case '"':
    case '#':
    case '%':
    case '&':
    case '\'':
    case ':':
    case '<':
    case '>':
    case '?':
    case '\\':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string TitleFileName(std::string_view title, std::string_view extension) {
  std::string name;
  name.reserve(title.size() * 2 + extension.size());
  for (const char c : Cp1251ToUtf8(title)) {
    if (c == '/' || c == '\0' || c == kEscape) AppendEscaped(static_cast<unsigned char>(c), name);
    else name += c;
  }
  name += extension;
  if (name == "." || name == "..") name.replace(0, 1, "%2E");
  if (!name.empty() && name.size() <= kMaxFileNameBytes) return name;
  // Too long (or nothing at all): a beginning that fits, the mark and the
  // hash of the whole title.
  const std::string tail = std::string(kShortenedMark) + HashText(title) + std::string(extension);
  const size_t room = kMaxFileNameBytes > tail.size() ? kMaxFileNameBytes - tail.size() : 0;
  const std::string_view stem = std::string_view(name).substr(0, name.size() - extension.size());
  return std::string(stem.substr(0, CutPoint(stem, room))) + tail;
}

std::string LinkAddress(std::string_view fileName) {
  std::string address;
  address.reserve(fileName.size() + 8);
  for (size_t i = 0; i < fileName.size(); ++i) {
    const auto c = static_cast<unsigned char>(fileName[i]);
    // A browser drops spaces only at either end of an address.
    const bool edgeSpace = c == ' ' && (i == 0 || i + 1 == fileName.size());
    if (IsLinkSpecial(c) || edgeSpace) AppendEscaped(c, address);
    else address += static_cast<char>(c);
  }
  return address;
}

}  // namespace kalvoro
