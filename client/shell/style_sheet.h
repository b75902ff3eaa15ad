// The shared style sheet of article pages: "style.css" made from the template
// "style.css.tpl" for a base font size.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "shell/colour_mode.h"

namespace kalvoro {

inline constexpr int kDefaultFontSize = 13;

// The stored FontSize, or 13 when the store holds none.
int FontSizeOf(const std::optional<std::string>& stored);

// Every "%BASESIZE%" of the text, letter case ignored, becomes size + "px".
std::string ExpandBaseSize(const std::string& line, int size);

// The lines of the colour mode's template in the program folder, each ended
// by "\n". By night, a folder without the night template gets the copy built
// into the program. Throws kalvoro::Error with the file system's message.
std::string ReadStyleTemplate(const std::filesystem::path& appFolder, ColourMode mode);

// Writes "style.css.new" from the template of the colour mode line by line (CR LF after every
// line), then puts it in the place of "style.css". Throws kalvoro::Error with
// the file system's message; the old style sheet stays when the failure comes
// before the replacement.
void MakeCss(const std::filesystem::path& appFolder, int size, ColourMode mode);

}  // namespace kalvoro
