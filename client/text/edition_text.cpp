/*
 * Builds display times and picture file names from stored text by position and length alone,
 * without checking that the characters are digits.
 */
#include "text/edition_text.h"

namespace kalvoro {
namespace {

// Characters first..last of text, 1-based, clipped to what exists.
std::string_view Chars(std::string_view text, size_t first, size_t last) {
  // substr throws for a start past the end, but clips the length by itself.
  if (first > text.size()) return {};
  return text.substr(first - 1, last - first + 1);
}

}  // namespace

std::string FormatEditionTime(std::string_view time) {
  if (time.empty() || time == "0") return "---";
  std::string out;
  out.append(Chars(time, 9, 10)).append(".");
  out.append(Chars(time, 6, 7)).append(".");
  out.append(Chars(time, 1, 4)).append(" ");
  out.append(Chars(time, 12, 16));
  return out;
}

std::string PictureFileName(std::string_view id, bool full) {
  std::string name = full ? "a" : "";
  // For ids over six characters the unsigned subtraction would wrap around.
  if (id.size() < 6) name.append(6 - id.size(), '0');
  name.append(id).append(".jpg");
  return name;
}

}  // namespace kalvoro
