// Names from the server that end up in paths: article titles name page files,
// picture folders name subfolders of Images. A name that could leave its folder
// is refused.
#pragma once

#include <string>
#include <string_view>

namespace kalvoro {

// False for a name holding '/' or a NUL (which would cut the path short), or
// for the whole name "." or "..".
bool IsSafeName(std::string_view cp1251_name);

// The cp1251 text as one percent-encoded segment of an address (UTF-8 bytes;
// everything but letters, digits and "-._~" encoded).
std::string AddressSegment(std::string_view cp1251_text);

}  // namespace kalvoro
