// The links of an article's markup as the store counts them.
#pragma once

#include "store/link_counts.h"

namespace kalvoro {

class MarkupLinkReader : public LinkReader {
 public:
  std::vector<std::string> LinkedTitles(std::string_view title, std::string_view markup) const override;
};

// The one reader a program needs (it holds nothing).
const LinkReader& MarkupLinks();

}  // namespace kalvoro
