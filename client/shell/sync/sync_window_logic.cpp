/*
 * Formats byte counts for display and extrapolates a run's length from its progress in
 * whole-number arithmetic, with no state kept between calls.
 */
#include "shell/sync/sync_window_logic.h"

#include "text/cp1251_literal.h"

namespace kalvoro {

using namespace literals;

std::string GroupDigits(const std::string& digits) {
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
    grouped += digits[i];
  }
  return grouped;
}

std::string TrafficText(uint32_t bytes) { return GroupDigits(std::to_string(bytes)) + std::string(" б"_cp); }

int64_t EstimatedSeconds(int64_t elapsed_seconds, int64_t maximum, int64_t position) {
  if (position <= 0) return 0;
  const int64_t product = elapsed_seconds * maximum;
  int64_t quotient = product / position;
  const int64_t twice_rest = 2 * (product % position);
  // For 1 x 5 / 2 the quotient is 2 and twice the rest equals the position, a tie: 2 is even and
  // stays.
  if (twice_rest > position || (twice_rest == position && quotient % 2 != 0)) ++quotient;
  return quotient;
}

}  // namespace kalvoro
