// The mode rule and the phases a run takes for each choice.
#include "sync/sync_modes.h"

#include <gtest/gtest.h>

namespace kalvoro {
namespace {

// Both automatic cases start from different choices and must end at full texts and all pictures,
// which shows that the given values are overwritten and not merely defaulted. The custom cases
// must come back unchanged with the groups enabled.
TEST(ModeRuleTest, AutomaticSelectsFirstItemsAndDisablesTheGroups) {
  struct Case {
    ModeChoices given;
    ModeChoices expected;
    bool enabled;
  };
  const Case cases[] = {
      {{UpdateType::kAutomatic, TextMode::kNone, PictureMode::kNone},
       {UpdateType::kAutomatic, TextMode::kFull, PictureMode::kAll}, false},
      {{UpdateType::kAutomatic, TextMode::kFull, PictureMode::kReducedOnly},
       {UpdateType::kAutomatic, TextMode::kFull, PictureMode::kAll}, false},
      {{UpdateType::kCustom, TextMode::kNewOnly, PictureMode::kNone},
       {UpdateType::kCustom, TextMode::kNewOnly, PictureMode::kNone}, true},
      {{UpdateType::kCustom, TextMode::kNone, PictureMode::kReducedOnly},
       {UpdateType::kCustom, TextMode::kNone, PictureMode::kReducedOnly}, true},
  };
  for (const Case& c : cases) {
    const ModeState state = ApplyModeRule(c.given);
    EXPECT_EQ(state.choices.type, c.expected.type);
    EXPECT_EQ(state.choices.texts, c.expected.texts);
    EXPECT_EQ(state.choices.pictures, c.expected.pictures);
    EXPECT_EQ(state.groups_enabled, c.enabled);
  }
}

TEST(ModeRuleTest, StoredIndexesWithDefaults) {
  // Here -1 plays the missing index. The result is automatic with no pictures, a pair
  // ApplyModeRule would turn into all pictures, so this also pins that reading the indexes does
  // not apply the rule.
  const ModeChoices none = ModesFromIndexes(-1, -1, -1);
  EXPECT_EQ(none.type, UpdateType::kAutomatic);
  EXPECT_EQ(none.texts, TextMode::kFull);
  EXPECT_EQ(none.pictures, PictureMode::kNone);
  const ModeChoices stored = ModesFromIndexes(1, 2, 1);
  EXPECT_EQ(stored.type, UpdateType::kCustom);
  EXPECT_EQ(stored.texts, TextMode::kNone);
  EXPECT_EQ(stored.pictures, PictureMode::kReducedOnly);
  // All three indexes lie just or far outside their ranges; the picture index 9 must fall back to
  // no pictures instead of being cast.
  EXPECT_EQ(ModesFromIndexes(7, 3, 9).pictures, PictureMode::kNone);
}

// The rows pin that the index phase needs full texts, while new texts also run for kNewOnly, and
// that the picture flags depend on the picture choice alone.
TEST(ModeRuleTest, PhasesOfEveryChoice) {
  struct Case {
    TextMode texts;
    PictureMode pictures;
    bool new_texts, index, pictures_phase, full_pictures;
  };
  const Case cases[] = {
      {TextMode::kFull, PictureMode::kAll, true, true, true, true},
      {TextMode::kFull, PictureMode::kReducedOnly, true, true, true, false},
      {TextMode::kFull, PictureMode::kNone, true, true, false, false},
      {TextMode::kNewOnly, PictureMode::kAll, true, false, true, true},
      {TextMode::kNewOnly, PictureMode::kNone, true, false, false, false},
      {TextMode::kNone, PictureMode::kReducedOnly, false, false, true, false},
      {TextMode::kNone, PictureMode::kNone, false, false, false, false},
  };
  for (const Case& c : cases) {
    // Puts both choices into one number so that a failure names its row: no texts (2) with reduced
    // pictures (1) shows as 21.
    SCOPED_TRACE(static_cast<int>(c.texts) * 10 + static_cast<int>(c.pictures));
    const SyncPhases phases = PhasesFor(c.texts, c.pictures);
    EXPECT_EQ(phases.new_texts, c.new_texts);
    EXPECT_EQ(phases.index, c.index);
    EXPECT_EQ(phases.pictures, c.pictures_phase);
    EXPECT_EQ(phases.full_pictures, c.full_pictures);
  }
}

}  // namespace
}  // namespace kalvoro
