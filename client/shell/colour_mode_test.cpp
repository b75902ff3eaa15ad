/*
 * Checks how the day or night mode is chosen: a stored text decides whenever there is one, and the
 * desktop's darkness counts only when nothing is stored. A second test sends both modes through
 * storing and reading back, and pins the template name of each.
 */
#include "shell/colour_mode.h"

#include <gtest/gtest.h>

namespace kalvoro {
namespace {

struct ModeCase {
  std::optional<std::string> stored;
  bool desktopIsDark;
  ColourMode expected;
};

class ColourModeOfTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ColourModeOfTest, KeptChoiceWinsOverTheDesktop) {
  EXPECT_EQ(ColourModeOf(GetParam().stored, GetParam().desktopIsDark), GetParam().expected);
}

// An empty text counts as a kept choice: on a dark desktop it still gives day, where nullopt gives
// night.
INSTANTIATE_TEST_SUITE_P(Choices, ColourModeOfTest,
                         ::testing::Values(ModeCase{std::nullopt, false, ColourMode::kDay},
                                         ModeCase{std::nullopt, true, ColourMode::kNight},
                                         ModeCase{"True", false, ColourMode::kNight},
                                         ModeCase{"False", true, ColourMode::kDay},
                                         ModeCase{"", true, ColourMode::kDay}));

TEST(ColourModeTest, KeptChoiceReadsBackAndNamesItsTemplate) {
  // The desktop argument is the opposite of the mode, so a result taken from the desktop instead
  // of the stored text would fail.
  for (const ColourMode mode : {ColourMode::kDay, ColourMode::kNight})
    EXPECT_EQ(ColourModeOf(StoredColourMode(mode), mode == ColourMode::kDay), mode);
  EXPECT_EQ(StyleTemplateName(ColourMode::kDay), "style.css.tpl");
  EXPECT_EQ(StyleTemplateName(ColourMode::kNight), "style-night.css.tpl");
}

}  // namespace
}  // namespace kalvoro
