// Ends the current synchronization activity without a message: thrown when a
// step finds the run interrupted, caught where the activity began.
#pragma once

namespace kalvoro {

struct QuietEnd {};

}  // namespace kalvoro
