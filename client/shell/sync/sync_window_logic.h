// The plain logic of the synchronization window: digit grouping of the
// statistics, the estimated end of a run, and the rule that links the three
// mode choices.
#pragma once

#include <cstdint>
#include <string>

#include "sync/sync_settings.h"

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

// The mode rule: the text and picture groups are usable only for a custom
// update; an automatic update selects their first items.
struct ModeState {
  ModeChoices choices;
  bool groups_enabled = false;
};
ModeState ApplyModeRule(ModeChoices choices);

// The stored index of each group; a missing or unknown index gives the default
// (automatic, full synchronization, no pictures) before the rule is applied.
ModeChoices ModesFromIndexes(int type, int texts, int pictures);

}  // namespace kalvoro
