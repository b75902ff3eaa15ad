// The plain logic of the synchronization window: digit grouping of the
// statistics and the estimated end of a run.
#pragma once

#include <cstdint>
#include <string>

namespace kalvoro {

// A space before every complete group of three digits counted from the right,
// never at the front: "1234567" gives "1 234 567".
std::string GroupDigits(const std::string& digits);

// The traffic as the statistics show it: grouped digits and " б" (cp1251).
std::string TrafficText(uint32_t bytes);

// Seconds from the start to the estimated end: elapsed x maximum / position,
// to the nearest whole second with halves to the even neighbour. Nothing is
// estimated while the position is 0.
int64_t EstimatedSeconds(int64_t elapsed_seconds, int64_t maximum, int64_t position);

}  // namespace kalvoro
