#include "link_route.h"

#include <cctype>

namespace kalvoro {

namespace {

// "ftp:", "https:", "mailto:" ...: a scheme of two or more characters (a
// single letter before the colon would be a drive).
bool HasScheme(std::string_view target) {
  const size_t colon = target.find(':');
  if (colon == std::string_view::npos || colon < 2) return false;
  for (char c : target.substr(0, colon))
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  return true;
}

}  // namespace

LinkRoute RouteLink(std::string_view target) {
  if (target.starts_with("http://") || target.starts_with("www."))
    return {LinkRoute::kBrowser, std::string(target)};
  if (target.ends_with(".jpg")) return {LinkRoute::kOpenFile, std::string(target)};
  if (HasScheme(target)) return {LinkRoute::kIgnored, std::string(target)};
  if (target.find('#') != std::string_view::npos && target.find("#s") == std::string_view::npos)
    return {LinkRoute::kInPage, std::string(target)};
  const size_t slash = target.find_last_of("\\/");
  const std::string_view name = slash == std::string_view::npos ? target : target.substr(slash + 1);
  const size_t html = name.find(".html");
  if (html == std::string_view::npos) return {LinkRoute::kIgnored, std::string(target)};
  std::string titleAndAnchor(name.substr(0, html));
  titleAndAnchor.append(name.substr(html + 5));
  return {LinkRoute::kArticle, titleAndAnchor};
}

}  // namespace kalvoro
