// Where a title leads: the one rule for following redirects, for the viewer's
// search and the exports.
#pragma once

#include <optional>
#include <string_view>

#include "store/store.h"

namespace kalvoro {

// Redirects that lead to redirects are followed this far.
inline constexpr int kRedirectHops = 8;

// The article (without its text) titled `title` when it is no redirect, else
// the one its redirects finally lead to (each to the first link of its text);
// none when the title or a redirect leads nowhere (no link, a missing
// article) or the chain is longer than kRedirectHops (a loop).
std::optional<Article> ArticleLedTo(Store& store, std::string_view title);

}  // namespace kalvoro
