/*
 * Maps the day or night choice to its style template and to and from its stored text.
 */
#include "shell/colour_mode.h"

namespace kalvoro {

std::string StyleTemplateName(ColourMode mode) {
  return mode == ColourMode::kNight ? "style-night.css.tpl" : "style.css.tpl";
}

ColourMode ColourModeOf(const std::optional<std::string>& stored, bool desktopIsDark) {
  if (!stored) return desktopIsDark ? ColourMode::kNight : ColourMode::kDay;
  // The match is exact: "true" in small letters means day.
  return *stored == "True" ? ColourMode::kNight : ColourMode::kDay;
}

std::string StoredColourMode(ColourMode mode) { return mode == ColourMode::kNight ? "True" : "False"; }

}  // namespace kalvoro
