// Small text helpers shared by the store, the renderer and the synchronization.
#pragma once

#include <string>
#include <string_view>

namespace kalvoro {

// "2008-01-15 12:34:56" -> "15.01.2008 12:34"; "" or "0" -> "---".
// Parts beyond the end of a short text contribute only what exists.
std::string FormatEditionTime(std::string_view time);

// Picture file name: the id padded with "0" to six characters, ".jpg"
// appended, "a" in front for the full-size picture: 123 -> "000123.jpg".
std::string PictureFileName(std::string_view id, bool full);

}  // namespace kalvoro
