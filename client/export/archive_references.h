// The references of a page stored in a ZIM archive. Every href and src of
// the page leads to an entry of the archive, to another host, or stays inside
// the page: a reference to a file the archive does not hold is not left
// dangling. A link to it leads to the page itself ("#"), a picture to an
// empty one ("data:,"). Text that only reads like a reference (a code sample
// that shows `src="..."`) keeps its look, with its quote written as a
// character reference, so that no checker of the archive (zimcheck) takes it
// for one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kalvoro {

// "%XX" for every byte but letters, digits, "-", ".", "_", "~" and "/".
std::string PercentEncodePath(std::string_view path);

// The reference from an entry at `fromPath` to the entry at `toPath`.
std::string RelativeReference(std::string_view fromPath, std::string_view toPath);

// The archive path an address of a rendered page (UTF-8, without its "#"
// part) leads to, or nothing for an address that names no entry.
using EntryResolver = std::function<std::optional<std::string>(std::string_view address)>;

// The page (UTF-8) of the entry at `path` with the quoted value of every href
// and src attribute rewritten: to the entry the resolver names, relative to
// `path` and percent-encoded; as written when it leads to another host or
// into the page; to the page itself or an empty picture when it names
// nothing the archive holds.
std::string ArchiveReferences(std::string_view page, std::string_view path, const EntryResolver& resolve);

}  // namespace kalvoro
