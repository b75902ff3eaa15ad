// A rendered page as an entry of a ZIM archive: UTF-8 instead of cp1251, the
// article's own title, and every reference to another page, the style sheet,
// the logo or a picture rewritten to the archive path of that entry, relative
// to the page's own path and percent-encoded, so that a reader resolves it
// whatever characters the title holds.
#pragma once

#include <string>
#include <string_view>

#include "export/archive_references.h"

namespace kalvoro {

// The archive path of an article (cp1251 title): the name of its page file in
// the HTML export (title_file_name.h), so that different titles never share
// an entry and no path holds a "/" or a part a reader would fold away. The
// path never equals the title: libzim 8 leaves entries whose title equals
// their path out of its title index.
std::string ArticlePath(std::string_view title);

// The page (cp1251, as the renderer built it) as the archive stores it at
// `path`: UTF-8 with a matching charset declaration, `utf8Title` in
// <TITLE>, its references as archive_references.h writes them, and the
// exported pages' policy against scripts (page_policy.h).
std::string ArchivePage(std::string_view cp1251Page, std::string_view utf8Title, std::string_view path,
                        const EntryResolver& resolve);

}  // namespace kalvoro
