// Percent-encoding of address parts (RFC 3986): every byte but the unreserved
// letters, digits and "-._~" becomes "%XX".
#pragma once

#include <string>
#include <string_view>

namespace kalvoro {

// `bytes` (UTF-8) encoded; with `keepSlash` a "/" stays, for a whole path.
std::string PercentEncode(std::string_view bytes, bool keepSlash);

}  // namespace kalvoro
