// The exported copies are read in web browsers and in Kiwix, which run what a
// page holds, and the encyclopedia is openly edited: the raw HTML of an
// article or a title can carry a script. Every exported page therefore
// forbids scripts, plug-ins and loads from other hosts, while it keeps its own
// style sheet, pictures and inline styles, so that it looks as the viewer's
// page does. The viewer runs no scripts, and its pages stay without it.
#pragma once

#include <string>
#include <string_view>

namespace kalvoro {

inline constexpr std::string_view kExportedPagePolicy =
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'; script-src 'none'; "
    "object-src 'none'; style-src 'self' 'unsafe-inline'; base-uri 'none'; form-action 'none'\">";

// Puts the policy first into the page's <HEAD>, so that it holds before any
// other element; a page without one gets it in front.
void AddPagePolicy(std::string& page);

}  // namespace kalvoro
