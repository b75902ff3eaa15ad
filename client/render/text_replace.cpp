/*
 * Replaces text in place, either every match in one pass through a second string or just the first
 * by a direct edit.
 */
#include "render/text_replace.h"

namespace kalvoro {

bool ReplaceText(std::string& text, std::string_view from, std::string_view to) {
  size_t found = text.find(from);
  if (found == std::string::npos) return false;
  std::string out;
  out.reserve(text.size());
  size_t copied = 0;
  // "a" to "aa" turns "aba" into "aabaa", as the search reads only `text`, never `out`.
  while (found != std::string::npos) {
    out.append(text, copied, found - copied);
    out += to;
    copied = found + from.size();
    found = text.find(from, copied);
  }
  out.append(text, copied);
  text.swap(out);
  return true;
}

bool ReplaceFirstText(std::string& text, std::string_view from, std::string_view to) {
  const size_t found = text.find(from);
  if (found == std::string::npos) return false;
  text.replace(found, from.size(), to);
  return true;
}

}  // namespace kalvoro
