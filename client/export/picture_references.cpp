#include "picture_references.h"

#include "cp1251.h"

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

}  // namespace

void PictureReferences::Collect(std::string_view page) {
  for (size_t at = page.find(prefix_); at != std::string_view::npos; at = page.find(prefix_, at)) {
    at += prefix_.size();
    const size_t end = page.find('"', at);
    if (end == std::string_view::npos) return;
    const std::string_view path = page.substr(at, end - at);
    if (IsPlainRelativePath(path)) paths_.insert(Cp1251ToUtf8(path));
    at = end;
  }
}

}  // namespace kalvoro
