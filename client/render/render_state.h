// The state of one RenderText call: the lines, the footnotes met so far and
// the list and nowiki state that carries from line to line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kalvoro {

class PageFormatter;

struct RenderState {
  std::vector<std::string> lines;
  // Index of the line being rendered; in the footnote pass, of the footnote.
  size_t lineIndex = 0;
  std::vector<std::string> footnotes;
  int ulDepth = 0;
  int olDepth = 0;
  int starCount = 0;
  int hashCount = 0;
  int colonCount = 0;
  bool nowiki = false;
  bool lexicon = false;
  PageFormatter* formatter = nullptr;
};

}  // namespace kalvoro
