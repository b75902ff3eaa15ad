/*
 * Splits a title from its anchor: "Moon#s2#s3" gives "Moon" and "#s2#s3".
 */
#include "shell/title_anchor.h"

namespace kalvoro {

TitleWithAnchor SplitAnchor(std::string_view text) {
  const size_t at = text.find("#s");
  if (at == std::string_view::npos) return {std::string(text), {}};
  return {std::string(text.substr(0, at)), std::string(text.substr(at))};
}

}  // namespace kalvoro
