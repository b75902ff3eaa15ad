/*
 * Moves a zero-based page index within the document, ignoring steps past either end, and words it
 * from 1 for the reader.
 */
#include "shell/print/page_navigation.h"

#include <algorithm>

#include "text/cp1251_literal.h"

namespace kalvoro {

using namespace kalvoro::literals;

void PageNavigation::Previous() {
  if (CanGoBack()) --current_;
}

void PageNavigation::Next() {
  if (CanGoForward()) ++current_;
}

// With no pages the index rests at 0 rather than -1.
void PageNavigation::Last() { current_ = std::max(0, count_ - 1); }

int PageNavigation::SecondPage(bool two_pages) const {
  return two_pages && current_ + 1 < count_ ? current_ + 1 : -1;
}

std::string PageNavigation::Label() const {
  return std::string("Страница "_cp) + std::to_string(current_ + 1) + std::string(" из "_cp) +
         std::to_string(count_);
}

}  // namespace kalvoro
