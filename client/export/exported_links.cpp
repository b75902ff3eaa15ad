#include "export/exported_links.h"

#include "text/cp1251.h"
#include "text/title_file_name.h"

namespace kalvoro {

namespace {

constexpr std::string_view kLinkStart = "<a href=\"";
// What follows the address of an article link, and only of one.
constexpr std::string_view kArticleLinkEnd = "\" title=\"";
constexpr std::string_view kPageExtension = ".html";

// The address that replaces an article link's "KEY.html#s...". Keys hold no
// lower-case letters, so the first ".html" ends the key.
std::string ExportedAddress(std::string_view address) {
  const size_t extension = address.find(kPageExtension);
  const std::string_view key = address.substr(0, extension);
  const std::string_view anchor = address.substr(extension + kPageExtension.size());
  return PageFileAddress(key) + std::string(anchor);
}

}  // namespace

std::string PageFileAddress(std::string_view title) {
  return LinkAddress(Utf8ToCp1251Lossy(TitleFileName(title, kPageExtension)));
}

std::string PointLinksAtFileNames(std::string_view page) {
  std::string out;
  out.reserve(page.size() + page.size() / 16);
  size_t copied = 0;
  for (size_t link = page.find(kLinkStart); link != std::string_view::npos; link = page.find(kLinkStart, link)) {
    const size_t begin = link + kLinkStart.size();
    const size_t end = page.find('"', begin);
    if (end == std::string_view::npos) break;
    link = end;
    const std::string_view address = page.substr(begin, end - begin);
    if (page.compare(end, kArticleLinkEnd.size(), kArticleLinkEnd) != 0 ||
        address.find(kPageExtension) == std::string_view::npos)
      continue;
    out.append(page, copied, begin - copied);
    out += ExportedAddress(address);
    copied = end;
  }
  out.append(page, copied);
  return out;
}

}  // namespace kalvoro
