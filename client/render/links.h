// Footnote marks, internal links and pictures of a line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/render_state.h"

namespace kalvoro {

// Moves every "[[" ... "]]" text into state.footnotes and puts a numbered mark
// in its place.
std::string ExtractFootnotes(std::string_view line, RenderState& state);

// Turns every "((target=shown))" or "((target))" into a link or, for a
// missing article, into italic text.
std::string ExpandLinks(std::string line, RenderState& state);

// The line with every link replaced by the text it shows, as a reader sees
// it (a line of any encoding that keeps ASCII as it is).
std::string LinkTextsOnly(std::string_view line);

// The title (cp1251) of the first link of a text, as the renderer would link
// it: the key of the target without its anchor (where a redirect leads).
std::optional<std::string> FirstLinkTarget(std::string_view text);

// The title (cp1251) of every link of a text, in order, as FirstLinkTarget
// gives the first.
std::vector<std::string> LinkedTitles(std::string_view text);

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
