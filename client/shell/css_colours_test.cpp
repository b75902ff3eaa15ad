/*
 * Tests colour parsing, the contrast formula and the style sheet searches on small inputs, then
 * uses the same functions to judge the two shipped templates read from the source tree. When both
 * kinds of test fail, start with the small ones, since the template tests rest on them.
 */
#include "shell/css_colours.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kalvoro {
namespace {

struct ParseCase {
  const char* text;
  std::optional<Rgb> expected;
};

class ParseHexColourTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseHexColourTest, ReadsShortAndLongForms) { EXPECT_EQ(ParseHexColour(GetParam().text), GetParam().expected); }

// "#12345" has six characters where only four or seven are accepted, and "#12g456" has the right
// length but a letter that is no hex digit.
INSTANTIATE_TEST_SUITE_P(Texts, ParseHexColourTest,
                         ::testing::Values(ParseCase{"#1a4A8a", Rgb{0x1a, 0x4a, 0x8a}}, ParseCase{"#fFf", Rgb{255, 255, 255}},
                                         ParseCase{"#000", Rgb{0, 0, 0}}, ParseCase{"1a4a8a", std::nullopt},
                                         ParseCase{"#12345", std::nullopt}, ParseCase{"#12g456", std::nullopt},
                                         ParseCase{"", std::nullopt}));

TEST(ContrastRatioTest, RunsFromOneToTwentyOneWhicheverColourComesFirst) {
  EXPECT_NEAR(ContrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio({255, 255, 255}, {0, 0, 0}), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio({0x77, 0x77, 0x77}, {0x77, 0x77, 0x77}), 1.0, 1e-9);
  // Grey #767676 on white is the darkest grey that just passes 4.5:1.
  EXPECT_NEAR(ContrastRatio({0x76, 0x76, 0x76}, {255, 255, 255}), 4.54, 0.01);
}

TEST(CssColoursTest, TellsTextColoursFromBackgroundsAndFindsThePageBackground) {
  // The border colour #555 belongs in neither list: the "-" before "color" keeps it out of the
  // text colours.
  const std::string css =
      "h1 { color: #111; }\nbody {\n  margin: 0;\n  background: #222222;\n  color: #333333;\n}\n"
      "td { background-color: #444; border-color: #555; }\na{color:#666}";
  EXPECT_EQ(TextColours(css), (std::vector<Rgb>{{0x11, 0x11, 0x11}, {0x33, 0x33, 0x33}, {0x66, 0x66, 0x66}}));
  EXPECT_EQ(BackgroundColours(css), (std::vector<Rgb>{{0x22, 0x22, 0x22}, {0x44, 0x44, 0x44}}));
  EXPECT_EQ(PageBackground(css), (Rgb{0x22, 0x22, 0x22}));
  // In "tbody" a letter stands before "body", where the pattern wants the start of the text, white
  // space or "}".
  EXPECT_EQ(PageBackground("tbody { background: #fff }"), std::nullopt);
}

// A file that cannot be opened gives an empty text, not an error, so callers have to check what
// they got.
std::string ReadTemplate(const std::string& name) {
  std::ifstream in(std::string(KALVORO_SOURCE_DIR) + "/data/sample/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ShippedTemplateTest : public ::testing::TestWithParam<const char*> {};

// Any text colour may stand on any box of the page (a link in an inset, a
// heading in the navigation bar), so every pair must be readable.
TEST_P(ShippedTemplateTest, EveryTextColourOnEveryBackgroundReachesFourAndAHalfToOne) {
  const std::string css = ReadTemplate(GetParam());
  const auto texts = TextColours(css);
  const auto backgrounds = BackgroundColours(css);
  // Without these two checks an unread template would pass, as the loops below would have nothing
  // to compare. A page background found also means that the list of backgrounds is not empty.
  ASSERT_FALSE(texts.empty());
  ASSERT_TRUE(PageBackground(css));
  for (const Rgb& text : texts)
    for (const Rgb& background : backgrounds)
      EXPECT_GE(ContrastRatio(text, background), 4.5)
          << std::hex << text.red << ' ' << text.green << ' ' << text.blue << " on " << background.red << ' '
          << background.green << ' ' << background.blue;
}

INSTANTIATE_TEST_SUITE_P(Templates, ShippedTemplateTest, ::testing::Values("style.css.tpl", "style-night.css.tpl"));

TEST(ShippedTemplateTest, NightPagesAreDarkAndLeavePicturesAlone) {
  const std::string night = ReadTemplate("style-night.css.tpl");
  // The page counts as dark when its contrast with black is smaller than its contrast with white.
  EXPECT_LT(ContrastRatio(*PageBackground(night), {0, 0, 0}), ContrastRatio(*PageBackground(night), {255, 255, 255}));
  // An invert() filter on the page would reverse its pictures too, so the word may not occur
  // anywhere in the sheet, not even in a comment.
  EXPECT_EQ(night.find("invert"), std::string::npos);
}

}  // namespace
}  // namespace kalvoro
