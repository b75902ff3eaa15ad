// Footnote marks, internal links and pictures of a line.
#pragma once

#include <string>
#include <string_view>

#include "render_state.h"

namespace kalvoro {

// Moves every "[[" ... "]]" text into state.footnotes and puts a numbered mark
// in its place.
std::string ExtractFootnotes(std::string_view line, RenderState& state);

// Turns every "((target=shown))" or "((target))" into a link or, for a
// missing article, into italic text.
std::string ExpandLinks(std::string line, RenderState& state);

// The link for a cleaned target; a "#s" part of the target becomes the anchor.
std::string MakeLink(std::string_view shown, std::string_view target, RenderState& state);

// Link target as written -> the text looked up: trimmed, inner spaces shrunk,
// "ё"/"Ё" -> "е"/"Е", quotes removed, a trailing ", 5" or ": 5" made a verse anchor.
std::string CleanLinkTarget(std::string_view target);

// Replaces every "@" + number + "@" by its picture block.
std::string ExpandPictures(std::string line, RenderState& state);

// The picture block of a picture number; empty for the lexicon, or when the
// picture or its reduced file is missing. Throws Error for a number beyond 32 bits.
std::string MakePicture(std::string_view id, RenderState& state);

}  // namespace kalvoro
