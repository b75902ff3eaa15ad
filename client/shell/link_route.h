// What a click on a link of a page does, decided by the form of its address.
#pragma once
#include <string>
#include <string_view>

namespace kalvoro {

struct LinkRoute {
  enum Kind {
    kBrowser,   // a web address: the user's web browser opens it
    kOpenFile,  // a picture file: the system's picture viewer opens it
    kInPage,    // a jump within the shown page: the view scrolls by itself
    kArticle,   // an article (with an optional "#s" anchor) opens in the view
    kIgnored,   // any other form (another scheme, no ".html"): nothing happens
  };
  Kind kind;
  // kBrowser, kOpenFile: the address as given; kArticle: title + anchor.
  std::string target;
};

// target is the link's address as the page wrote it, relative to the page
// cache, or a whole path for a file elsewhere. Comparisons are exact, letter
// case included.
LinkRoute RouteLink(std::string_view target);

}  // namespace kalvoro
