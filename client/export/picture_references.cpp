#include "export/picture_references.h"

#include <string.h>

#include "text/cp1251.h"

namespace kalvoro {

namespace {

// A path of plain names below the Images folder: no empty, "." or ".." part,
// nothing that ends the attribute or the address.
bool IsPlainRelativePath(std::string_view path) {
  if (path.empty() || path.find_first_of("\\?#<>'\"") != std::string_view::npos) return false;
  size_t start = 0;
  for (;;) {
    const size_t end = path.find('/', start);
    const std::string_view part = path.substr(start, end == std::string_view::npos ? path.npos : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

// Where `needle` next occurs in `text` from `from` on. memmem is much quicker
// than a search that stops at each byte equal to the first one, here "."
// (every sentence of a page).
size_t Find(std::string_view text, std::string_view needle, size_t from) {
  const void* found = ::memmem(text.data() + from, text.size() - from, needle.data(), needle.size());
  return found ? static_cast<size_t>(static_cast<const char*>(found) - text.data()) : std::string_view::npos;
}

}  // namespace

void PictureReferences::Collect(std::string_view page) {
  for (size_t at = Find(page, prefix_, 0); at != std::string_view::npos; at = Find(page, prefix_, at)) {
    at += prefix_.size();
    const size_t end = page.find('"', at);
    if (end == std::string_view::npos) return;
    const std::string_view path = page.substr(at, end - at);
    if (IsPlainRelativePath(path)) paths_.insert(Cp1251ToUtf8(path));
    at = end;
  }
}

}  // namespace kalvoro
