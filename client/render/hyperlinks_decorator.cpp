/*
 * Finds web addresses with one pattern and rewrites each in place as a link, whose target and
 * shown text come from the same completed address.
 */
#include "render/hyperlinks_decorator.h"

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "render/pattern.h"

using namespace kalvoro::literals;

namespace kalvoro {
namespace {

constexpr size_t kLongestShownAddress = 70;
constexpr size_t kShownHead = 60;
constexpr size_t kShownTail = 4;

// The pattern is compiled once, on the first call, and reused.
const Pattern& WebAddressPattern() {
  static const Pattern pattern(
      "(?i)((FTP|HTTP)://|www\\.)([\\w\\d\\-]+(\\.[\\w\\d\\-]+)+)(:\\d\\d?\\d?\\d?\\d?)?"
      "(((/[~%+\\w\\d\\-\\\\\\.А-я]*)+)*)(\\?\\S*)?(#[\\w\\d\\-%+]+)?"_cp);
  return pattern;
}

}  // namespace

std::string DecorateHyperLinks(std::string line) {
  WebAddressPattern().ReplaceAllWith(line, [](const PatternMatch& match, std::string& out) {
    std::string address;
    if (LowerCase(match.Group(1)) == "www.") address = "http://";
    address += match.Group(0);
    out += "<a href=\"";
    out += address;
    out += "\">";
    if (address.size() > kLongestShownAddress) {
      out.append(address, 0, kShownHead);
      out += "...";
      out.append(address, address.size() - kShownTail);
    } else {
      out += address;
    }
    out += "</a>";
  });
  return line;
}

}  // namespace kalvoro
