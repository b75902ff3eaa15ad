/*
 * Finds the neighbouring zoom step and checks a stored zoom before it is used; both rely on kSteps
 * being in ascending order.
 */
#include "shell/page_zoom.h"

#include <algorithm>
#include <array>

#include "text/integer_text.h"

namespace kalvoro {

namespace {

// The steps of the common browsers.
constexpr std::array<int, 17> kSteps = {25, 33, 50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400, 500};

}  // namespace

// The result lies strictly beyond `percent`, also when that is a step itself: from 100 up is 110,
// from 105 down is 100.
int ZoomStep(int percent, int direction) {
  if (direction > 0) {
    const auto above = std::upper_bound(kSteps.begin(), kSteps.end(), percent);
    return above == kSteps.end() ? kSteps.back() : *above;
  }
  const auto below = std::lower_bound(kSteps.begin(), kSteps.end(), percent);
  return below == kSteps.begin() ? kSteps.front() : *(below - 1);
}

// A value between steps, such as 105, is kept as it is.
int ZoomOf(const std::optional<std::string>& stored) {
  const std::optional<int32_t> percent = stored ? TryReadInteger(*stored) : std::nullopt;
  if (!percent || *percent < kSteps.front() || *percent > kSteps.back()) return kNormalZoom;
  return *percent;
}

}  // namespace kalvoro
