// The HTML export's page rewriting: article links pointed at file names and
// the picture paths collected for copying, on arbitrary page bytes. A page
// without article links stays byte for byte; links and quotes keep their
// count, so no attribute is opened or closed; every collected picture path
// stays below the Images folder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "export/exported_links.h"
#include "export/picture_references.h"

namespace {

size_t Count(std::string_view text, std::string_view needle) {
  size_t count = 0;
  for (size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + needle.size()))
    ++count;
  return count;
}

void CheckLinks(std::string_view page) {
  const std::string out = kalvoro::PointLinksAtFileNames(page);
  if (page.find("\" title=\"") == std::string_view::npos && out != page) std::abort();
  if (Count(out, "<a href=\"") != Count(page, "<a href=\"") || Count(out, "\"") != Count(page, "\"")) std::abort();
}

void CheckPictures(std::string_view page) {
  kalvoro::PictureReferences references("../Images/");
  references.Collect(page);
  for (const std::string& path : references.Paths()) {
    if (path.empty() || path.front() == '/' || path.back() == '/' || path.find('"') != std::string::npos)
      std::abort();
    if (path == ".." || path.starts_with("../") || path.ends_with("/..") || path.find("/../") != std::string::npos)
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  CheckLinks(page);
  CheckPictures(page);
  return 0;
}
