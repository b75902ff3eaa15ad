// Day and night colours of the program: which style sheet template the
// article pages are made from, and how the choice is kept.
#pragma once

#include <optional>
#include <string>

namespace kalvoro {

enum class ColourMode { kDay, kNight };

// "style.css.tpl" by day, "style-night.css.tpl" by night.
std::string StyleTemplateName(ColourMode mode);

// The kept choice ("True" for night, anything else for day); without one, the
// desktop's own scheme.
ColourMode ColourModeOf(const std::optional<std::string>& stored, bool desktopIsDark);

// The text that keeps the choice.
std::string StoredColourMode(ColourMode mode);

}  // namespace kalvoro
