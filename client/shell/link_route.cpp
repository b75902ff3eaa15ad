#include "shell/link_route.h"

#include <algorithm>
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
  // The page name ends at the first ".html" (keys are upper case, so a title
  // never holds it); only what follows is an anchor, so a "#" in a title such
  // as "INPUT# STATEMENT" is no jump within the page.
  const size_t html = target.find(".html");
  const std::string_view anchor =
      html == std::string_view::npos ? target.substr(std::min(target.find('#'), target.size())) : target.substr(html + 5);
  if (anchor.find('#') != std::string_view::npos && anchor.find("#s") == std::string_view::npos)
    return {LinkRoute::kInPage, std::string(target)};
  if (html == std::string_view::npos) return {LinkRoute::kIgnored, std::string(target)};
  // A path given whole (from "/") or with backslashes names its folder first;
  // otherwise the address is relative to the page cache, and a "/" in it
  // belongs to the title ("AC/DC").
  std::string_view name = target.substr(0, html);
  if (name.starts_with('/') || name.find('\\') != std::string_view::npos)
    name.remove_prefix(name.find_last_of("\\/") + 1);
  return {LinkRoute::kArticle, std::string(name) + std::string(anchor)};
}

}  // namespace kalvoro
