/*
 * Follows an archive's links breadth-first, as a reader would. Each page taken from the queue is
 * searched for references, which are resolved against its path and looked up through libzim. The
 * set of reached pages also serves as the visited list, so pages linking to each other do not keep
 * the crawl running.
 */
#include "export/archive_reader_checks.h"

#include <zim/entry.h>
#include <zim/error.h>
#include <zim/item.h>

#include <charconv>
#include <deque>
#include <optional>
#include <regex>

namespace kalvoro {

namespace {

// "%" and two hex digits are the byte they name; anything else stays as written.
std::string PercentDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned byte = 0;
    const char* digits = text.data() + i + 1;
    // The length test comes before the digits are read, and the end pointer reaches digits + 2
    // only when both are hex. "%2F" becomes "/", while "%zz" or a final "%2" stays.
    if (text[i] == '%' && i + 2 < text.size() && std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2) {
      out += static_cast<char>(byte);
      // Skips the digits; decoded bytes are not examined again, so "%252F" gives "%2F".
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The path a reference of the page at `from` names, resolved as a browser
// does: relative to the page's folder, "." and ".." parts folded, then decoded.
std::string Resolve(const std::string& from, const std::string& reference) {
  const size_t slash = from.rfind('/');
  const std::string joined = (slash == std::string::npos ? "" : from.substr(0, slash + 1)) + reference;
  std::vector<std::string> parts;
  size_t start = 0;
  // From "A/B/C", "../../style.css" joins to "A/B/../../style.css"; the two ".." remove B and A,
  // leaving "style.css".
  for (;;) {
    const size_t end = joined.find('/', start);
    const std::string part = joined.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == "..") {
      // A ".." above the root is dropped.
      if (!parts.empty()) parts.pop_back();
    } else if (part != ".") {
      parts.push_back(part);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::string path;
  for (const std::string& part : parts) path += (path.empty() ? "" : "/") + part;
  // Decoding waits until the parts are folded, so an encoded slash never separates folders.
  return PercentDecode(path);
}

std::optional<zim::Entry> FindEntry(const zim::Archive& archive, const std::string& path) {
  try {
    // Only a missing entry becomes an empty result; other errors pass to the caller.
    return archive.getEntryByPath(path);
  } catch (const zim::EntryNotFound&) {
    return std::nullopt;
  }
}

}  // namespace

std::string EntryText(const zim::Archive& archive, const std::string& path) {
  return std::string(archive.getEntryByPath(path).getItem(true).getData());
}

std::string PageTitle(const std::string& html) {
  static const std::regex title("<TITLE>([^<]*)</TITLE>", std::regex::icase);
  std::smatch match;
  // Returns the text still escaped, or an empty string when there is no title.
  return std::regex_search(html, match, title) ? match[1].str() : std::string();
}

ArchiveCrawl CrawlFromMainPage(const zim::Archive& archive) {
  // The required leading space keeps names such as data-href from matching.
  static const std::regex reference("\\s(?:href|src)\\s*=\\s*[\"']([^\"']*)[\"']", std::regex::icase);
  static const std::regex scheme("^[A-Za-z][A-Za-z0-9+.-]*:");
  ArchiveCrawl crawl;
  std::deque<std::string> queue{archive.getMainEntry().getItem(true).getPath()};
  crawl.pages.insert(queue.front());
  while (!queue.empty()) {
    const std::string page = queue.front();
    queue.pop_front();
    const std::string html = EntryText(archive, page);
    for (std::sregex_iterator it(html.begin(), html.end(), reference), end; it != end; ++it) {
      std::string target = (*it)[1];
      target = target.substr(0, target.find('#'));
      if (target.empty() || std::regex_search(target, scheme)) continue;
      // Counted before the lookup, so broken references are included.
      ++crawl.references;
      const std::optional<zim::Entry> entry = FindEntry(archive, Resolve(page, target));
      if (!entry) {
        crawl.broken.push_back(page + " -> " + target);
        continue;
      }
      // Redirects are followed first, so a page reached under several names is recorded once, by
      // its final path.
      const zim::Item item = entry->getItem(true);
      // A prefix test also accepts a type with parameters after "text/html".
      if (item.getMimetype().rfind("text/html", 0) != 0) {
        crawl.resources.insert(item.getPath());
      } else if (crawl.pages.insert(item.getPath()).second) {
        queue.push_back(item.getPath());
      }
    }
  }
  return crawl;
}

}  // namespace kalvoro
