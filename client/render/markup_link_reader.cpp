#include "render/markup_link_reader.h"

#include <algorithm>

#include "render/links.h"

namespace kalvoro {

std::vector<std::string> MarkupLinkReader::LinkedTitles(std::string_view title, std::string_view markup) const {
  std::vector<std::string> titles = kalvoro::LinkedTitles(markup);
  std::sort(titles.begin(), titles.end());
  titles.erase(std::unique(titles.begin(), titles.end()), titles.end());
  // An anchor on the article's own page is no link to it from another.
  const std::vector<std::string> own = kalvoro::LinkedTitles("((" + std::string(title) + "))");
  if (!own.empty()) std::erase(titles, own.front());
  std::erase(titles, std::string());
  return titles;
}

const LinkReader& MarkupLinks() {
  static const MarkupLinkReader reader;
  return reader;
}

}  // namespace kalvoro
