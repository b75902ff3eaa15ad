/*
 * Turns stored indexes into mode choices, overrides the text and picture choices unless the update
 * is custom, and derives from a text and a picture choice which phases run.
 */
#include "sync/sync_modes.h"

namespace kalvoro {

ModeState ApplyModeRule(ModeChoices choices) {
  ModeState state{choices, choices.type == UpdateType::kCustom};
  if (!state.groups_enabled) {
    state.choices.texts = TextMode::kFull;
    state.choices.pictures = PictureMode::kAll;
  }
  return state;
}

ModeChoices ModesFromIndexes(int type, int texts, int pictures) {
  ModeChoices choices;
  // Each index is checked on its own before its cast, so 7 here keeps the default type while valid
  // indexes beside it still count.
  if (type == 0 || type == 1) choices.type = static_cast<UpdateType>(type);
  if (texts >= 0 && texts <= 2) choices.texts = static_cast<TextMode>(texts);
  if (pictures >= 0 && pictures <= 2) choices.pictures = static_cast<PictureMode>(pictures);
  return choices;
}

SyncPhases PhasesFor(TextMode texts, PictureMode pictures) {
  SyncPhases phases;
  phases.new_texts = texts == TextMode::kFull || texts == TextMode::kNewOnly;
  phases.index = texts == TextMode::kFull;
  phases.pictures = pictures != PictureMode::kNone;
  phases.full_pictures = pictures == PictureMode::kAll;
  return phases;
}

}  // namespace kalvoro
