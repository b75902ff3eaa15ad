// A title given by a link or the history may carry an anchor: the text from
// its first "#s" to its end.
#pragma once
#include <string>
#include <string_view>

namespace kalvoro {

struct TitleWithAnchor {
  std::string title;   // the part before the first "#s"
  std::string anchor;  // "#s..." or empty
};

TitleWithAnchor SplitAnchor(std::string_view text);

}  // namespace kalvoro
