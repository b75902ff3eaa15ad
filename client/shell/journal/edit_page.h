// The page of one recorded edit: the article's previous and current text
// compared word by word, written as readable page text in the style of the
// article pages. What was added is underlined, what was removed struck
// through; the marks are tinted half-transparent, so they read on a light
// page and in night mode alike.
#pragma once

#include <optional>
#include <string>

#include "store/change_journal.h"

namespace kalvoro {

// The page (cp1251 HTML, beside the article pages in the page cache); a text
// that could not be read back gives a page that says so; a deleted article's
// page is its last text.
std::string EditPage(const JournalChange& change, const EditTexts& texts);

}  // namespace kalvoro
