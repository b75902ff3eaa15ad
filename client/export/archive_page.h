// A rendered page as an entry of a ZIM archive: UTF-8 instead of cp1251, the
// article's own title, and every reference to another page, the style sheet,
// the logo or a picture rewritten to the archive path of that entry, relative
// to the page's own path and percent-encoded, so that a reader resolves it
// whatever characters the title holds.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kalvoro {

// The archive path of an article (UTF-8 title): the title + ".html", as the
// HTML export names its pages. A title with an empty, "." or ".." part
// between its "/" (which a reader would fold away) has every "/" and "."
// written as "%2F" and "%2E". The path never equals the title: libzim 8
// leaves entries whose title equals their path out of its title index.
std::string ArticlePath(std::string_view utf8Title);

// "%XX" for every byte but letters, digits, "-", ".", "_", "~" and "/".
std::string PercentEncodePath(std::string_view path);

// The reference from an entry at `fromPath` to the entry at `toPath`.
std::string RelativeReference(std::string_view fromPath, std::string_view toPath);

// The archive path an address of a rendered page (UTF-8, without its "#"
// part) leads to, or nothing for an address that stays as written.
using EntryResolver = std::function<std::optional<std::string>(std::string_view address)>;

// The page (cp1251, as the renderer built it) as the archive stores it at
// `path`: UTF-8 with a matching charset declaration, `utf8Title` in
// <TITLE>, and every href or src value the resolver knows rewritten.
std::string ArchivePage(std::string_view cp1251Page, std::string_view utf8Title, std::string_view path,
                        const EntryResolver& resolve);

}  // namespace kalvoro
