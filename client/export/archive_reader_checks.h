// What a reader of a ZIM archive does with it, for the export's tests: follow
// every link and picture reference from the main page on, through libzim's
// reader only.
#pragma once

#include <zim/archive.h>

#include <set>
#include <string>
#include <vector>

namespace kalvoro {

struct ArchiveCrawl {
  std::set<std::string> pages;        // paths of the HTML entries reached
  std::set<std::string> resources;    // paths of the other entries reached
  std::vector<std::string> broken;    // "page -> reference" that leads nowhere
  int references = 0;                 // references followed inside the archive
};

// Reads the main page and every page it leads to; a reference with a scheme
// or only a "#" part is left alone, any other must name an entry.
ArchiveCrawl CrawlFromMainPage(const zim::Archive& archive);

// The content of the entry at `path`, redirects followed.
std::string EntryText(const zim::Archive& archive, const std::string& path);

// The <TITLE> text of an HTML page.
std::string PageTitle(const std::string& html);

}  // namespace kalvoro
