// The text a reader sees of an article, from its wiki markup: link texts
// without their targets, headings, list items and footnote texts without
// their marks, no template calls, HTML tags or placeholders. Only the words
// matter: the markup's punctuation stays, the tokenizer parts words at it.
#pragma once

#include <string>
#include <string_view>

namespace kalvoro::search {

// Markup and result in UTF-8 (the markup rules only look at ASCII).
std::string PageText(std::string_view markup);

}  // namespace kalvoro::search
