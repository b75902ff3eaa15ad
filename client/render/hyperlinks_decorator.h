// Bare web addresses in a line become links.
#pragma once

#include <string>

namespace kalvoro {

// Addresses starting with "http://", "ftp://" or "www." (any case) become
// "<a href=...>" links; "www." gets "http://" in front, and an address longer
// than 70 characters is shown as its first 60 + "..." + its last 4.
std::string DecorateHyperLinks(std::string line);

}  // namespace kalvoro
