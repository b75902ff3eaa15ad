/*
 * Finds hex colours in style sheet text and computes the contrast of two colours. Each search
 * captures the text from "#" on with a regular expression and lets ParseHexColour decide whether
 * it is a colour, so named colours and rgb() forms are not reported.
 */
#include "shell/css_colours.h"

#include <cmath>
#include <regex>

#include "text/integer_text.h"

namespace kalvoro {

namespace {

// Undoes the sRGB curve, turning a channel of 0 to 255 into linear light of 0 to 1.
double Linear(int channel) {
  const double value = channel / 255.0;
  return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb colour) {
  return 0.2126 * Linear(colour.red) + 0.7152 * Linear(colour.green) + 0.0722 * Linear(colour.blue);
}

// The hex colours after every declaration the pattern's group names.
std::vector<Rgb> DeclaredColours(const std::string& css, const std::regex& pattern) {
  // The patterns capture all hex digits in a row, so "#12345" arrives whole and is dropped for its
  // length.
  std::vector<Rgb> colours;
  for (std::sregex_iterator it(css.begin(), css.end(), pattern), end; it != end; ++it)
    if (const auto colour = ParseHexColour((*it)[1].str())) colours.push_back(*colour);
  return colours;
}

}  // namespace

std::optional<Rgb> ParseHexColour(std::string_view text) {
  if (text.size() != 4 && text.size() != 7) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  std::vector<int> digits;
  for (char c : text.substr(1)) {
    if (HexDigitValue(c) < 0) return std::nullopt;
    digits.push_back(HexDigitValue(c));
  }
  // A single digit stands for itself doubled, d * 16 + d: "4" gives 68 and "f" gives 255.
  if (digits.size() == 3) return Rgb{digits[0] * 17, digits[1] * 17, digits[2] * 17};
  return Rgb{digits[0] * 16 + digits[1], digits[2] * 16 + digits[3], digits[4] * 16 + digits[5]};
}

double ContrastRatio(Rgb a, Rgb b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  // The 0.05 keeps the divisor above zero for black: white on black is 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<Rgb> TextColours(const std::string& css) {
  // "color" on its own, not the end of "background-color" or "border-color".
  static const std::regex pattern(R"((?:^|[{;\s])color\s*:\s*(#[0-9A-Fa-f]+))");
  return DeclaredColours(css, pattern);
}

std::vector<Rgb> BackgroundColours(const std::string& css) {
  static const std::regex pattern(R"(background(?:-color)?\s*:\s*(#[0-9A-Fa-f]+))");
  return DeclaredColours(css, pattern);
}

std::optional<Rgb> PageBackground(const std::string& css) {
  // "[^}]*?" keeps the search inside the body rule.
  static const std::regex pattern(R"((?:^|[\s}])body\s*\{[^}]*?background(?:-color)?\s*:\s*(#[0-9A-Fa-f]+))");
  std::smatch match;
  if (!std::regex_search(css, match, pattern)) return std::nullopt;
  return ParseHexColour(match[1].str());
}

}  // namespace kalvoro
