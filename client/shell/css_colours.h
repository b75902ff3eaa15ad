// Colours of a style sheet and their contrast, as the readability rules of
// the Web Content Accessibility Guidelines measure it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvoro {

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
  bool operator==(const Rgb&) const = default;
};

// "#rgb" or "#rrggbb", letter case ignored; nothing for anything else.
std::optional<Rgb> ParseHexColour(std::string_view text);

// The least contrast of text on its background that reads well (level AA).
inline constexpr double kReadableContrast = 4.5;

// Contrast ratio of two colours, from 1 (same luminance) to 21 (black on white).
double ContrastRatio(Rgb a, Rgb b);

// Every "color:" of the sheet (text colours) and every "background:" or
// "background-color:" (box colours) given as a hex colour, in sheet order.
std::vector<Rgb> TextColours(const std::string& css);
std::vector<Rgb> BackgroundColours(const std::string& css);

// The background of the "body" rule: the colour a page shows before and
// around its content.
std::optional<Rgb> PageBackground(const std::string& css);

}  // namespace kalvoro
