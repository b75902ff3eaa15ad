// The mode rule of the synchronization: how the three choices of the window
// (or of kalvoro-tool's options) link, and which phases a run takes for them.
#pragma once

#include "sync/sync_settings.h"

namespace kalvoro {

// The text and picture choices are the user's only for a custom update; an
// automatic update is a full synchronization with every missing picture.
struct ModeState {
  ModeChoices choices;
  bool groups_enabled = false;
};
ModeState ApplyModeRule(ModeChoices choices);

// The stored index of each group; a missing or unknown index gives the default
// (automatic, full synchronization, no pictures) before the rule is applied.
ModeChoices ModesFromIndexes(int type, int texts, int pictures);

// The phases of a run, in this order.
struct SyncPhases {
  bool new_texts = false;      // the new texts after the local edition
  bool index = false;          // the whole article index: renames and deletions
  bool pictures = false;       // the picture index and the missing files
  bool full_pictures = false;  // with the full-size files, not only the reduced ones
};
SyncPhases PhasesFor(TextMode texts, PictureMode pictures);

}  // namespace kalvoro
