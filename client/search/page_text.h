// The text a reader sees of an article, from its wiki markup: link texts
// without their targets, headings, list items and footnote texts without
// their marks, picture captions where the pictures stand, no template calls,
// HTML tags or placeholders. Only the words matter: the markup's punctuation
// stays, the tokenizer parts words at it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/full_text_language.h"

namespace kalvoro::search {

// Markup and result in UTF-8 (the markup rules only look at ASCII). A
// picture mark whose number has no caption leaves no text.
std::string PageText(std::string_view markup, const PictureCaptions& captions = {});

// The numbers of the picture marks ("@" + digits + "@") written in the
// markup, ascending, each once: the pictures whose captions PageText is
// given for the markup.
std::vector<int64_t> PictureMarks(std::string_view markup);

}  // namespace kalvoro::search
