// Links between the pages of an exported copy. The renderer links to an
// article as `<a href="KEY.html#s..." title="...">`, the key written as it is,
// which the viewer reads back; a browser reading the copy needs the key's file
// name (title_file_name.h) in a form it does not take apart at "#", "?" or "%".
#pragma once

#include <string>
#include <string_view>

namespace kalvoro {

// The relative address (cp1251) of the page file of a title (cp1251) in the
// same folder.
std::string PageFileAddress(std::string_view title);

// The page (cp1251) with every article link pointing at the article's file
// name, percent-encoded where a browser would read it otherwise; the anchor
// and every other byte of the page stay as they are.
std::string PointLinksAtFileNames(std::string_view page);

}  // namespace kalvoro
