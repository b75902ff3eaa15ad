// How a title names a file, and how a page links to that file.
//
// One rule for every file named after a title (the page cache, the exports):
// the title is kept as it is wherever a file name can hold it, so ordinary
// titles give the names they always had. Only what a name cannot hold or what
// would leave the folder is escaped, as "%" and two hexadecimal digits:
//   "/"  -> "%2F"      NUL -> "%00"      "%" (the escape itself) -> "%25"
//   a leading "." of a whole name "." or ".." -> "%2E"
// Escaping is reversible, so two different titles never share a file. A name
// over kMaxFileNameBytes is cut and ends with "%~" and a hash of the whole
// title; "%~" never appears in an unshortened name, so a cut name cannot meet
// one that was not cut.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kalvoro {

// The longest file name, in bytes of UTF-8, that Linux file systems hold.
inline constexpr size_t kMaxFileNameBytes = 255;

// The file name (UTF-8) for a cp1251 title, ending with `extension`
// (".html"). Never empty, never "." or "..", never holds "/" or NUL, never
// longer than kMaxFileNameBytes.
std::string TitleFileName(std::string_view title, std::string_view extension);

// A file name as a relative link address that a browser reads back as that
// same name: the bytes that would end the address, start a query or fragment,
// begin an escape or a character reference, be dropped or turn into "/" are
// percent-encoded ("#", "?", "%", "&", "\", ":", quotes, angle brackets,
// control characters, a space at either end). Other bytes, letters of any
// code page among them, stay as they are. Works on cp1251 and UTF-8 text.
std::string LinkAddress(std::string_view fileName);

}  // namespace kalvoro
