// The zoom of the article view, in percent: steps of Ctrl+mouse wheel, and how
// the zoom is kept. It scales the whole page and is apart from the article
// font size of the style sheet.
#pragma once

#include <optional>
#include <string>

namespace kalvoro {

inline constexpr int kNormalZoom = 100;

// The next step up (direction > 0) or down from `percent`; the last step
// stays where it is.
int ZoomStep(int percent, int direction);

// The kept zoom; 100 when missing, unreadable or beyond the steps.
int ZoomOf(const std::optional<std::string>& stored);

}  // namespace kalvoro
