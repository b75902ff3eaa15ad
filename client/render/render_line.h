// One line of wiki markup -> HTML: the nowiki blocks and the fixed sequence of
// line transforms.
#pragma once

#include <string>
#include <string_view>

#include "render/render_state.h"

namespace kalvoro {

// Entry for one line or footnote text: handles "<nowiki>" ... "</nowiki>" and
// renders the rest with RenderLine.
std::string ProcessLine(std::string_view line, RenderState& state);

// The transforms of one line outside nowiki, in their fixed order.
std::string RenderLine(std::string line, RenderState& state);

// Leading "*"/"#" run -> list tags, updating the list depths.
void ExpandLists(std::string& line, RenderState& state);

// Leading ":" run -> as many "<dir>" around the rest.
void ExpandIndentation(std::string& line, RenderState& state);

}  // namespace kalvoro
