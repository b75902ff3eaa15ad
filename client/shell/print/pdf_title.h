// A title for a PDF file made without one: an incremental update, as PDF
// allows, of the file's document information, so its pages stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace kalvoro {

// `pdf` with `title` (UTF-16) as its document information's title, appended
// after the file's end; the information it had is kept. A file whose last
// trailer cannot be read this way (a cross-reference stream) comes back as it
// was: the title is a convenience, the pages are what matters.
std::string WithPdfTitle(std::string pdf, std::u16string_view title);

}  // namespace kalvoro
