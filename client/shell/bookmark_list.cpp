/*
 * Keeps titles sorted and unique under one comparison, CompareTextNoCase. Add and Remove find
 * their place by binary search, which works only while the order and the search use that same
 * comparison.
 */
#include "shell/bookmark_list.h"

#include <algorithm>

#include "text/cp1251.h"

namespace kalvoro {

namespace {

constexpr unsigned char kSmallYo = 0xB8;  // ё
constexpr unsigned char kSmallYe = 0xE5;  // е

// A weight per byte in which "ё" sorts between "е" and "ж".
unsigned Weight(char c) {
  const auto lower = static_cast<unsigned char>(LowerChar(c));
  if (lower == kSmallYo) return kSmallYe * 2 + 1;
  // Doubling leaves an odd number free between neighbours: "е" weighs 458, "ё" 459 and "ж" 460.
  return lower * 2u;
}

}  // namespace

int CompareTextNoCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned wa = Weight(a[i]);
    const unsigned wb = Weight(b[i]);
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // When one text begins the other, the shorter comes first.
  return a.size() < b.size() ? -1 : 1;
}

std::vector<std::string>::iterator BookmarkList::LowerBound(const std::string& title) {
  return std::lower_bound(titles_.begin(), titles_.end(), title,
                          [](const std::string& a, const std::string& b) { return CompareTextNoCase(a, b) < 0; });
}

void BookmarkList::Assign(const std::vector<std::string>& titles) {
  titles_.clear();
  for (const auto& title : titles) Add(title);
}

void BookmarkList::Add(const std::string& title) {
  const auto at = LowerBound(title);
  // The spelling added first stays.
  if (at != titles_.end() && CompareTextNoCase(*at, title) == 0) return;
  titles_.insert(at, title);
}

void BookmarkList::Remove(const std::string& title) {
  const auto at = LowerBound(title);
  if (at != titles_.end() && CompareTextNoCase(*at, title) == 0) titles_.erase(at);
}

bool BookmarkList::Contains(const std::string& title) const {
  // Compares title by title, since LowerBound is not const and cannot be called here.
  return std::any_of(titles_.begin(), titles_.end(),
                     [&](const std::string& t) { return CompareTextNoCase(t, title) == 0; });
}

}  // namespace kalvoro
