// The update's information file "kalvoro.inf": a small text file, lines ended
// by LF, every byte before its last line signed with the release key:
//
//   kalvoro-update 1
//   version 1.3
//   file kalvoro 1834552 <SHA-256 of the file, hex>
//   file style.css.tpl 2210 <SHA-256>
//   file style-night.css.tpl 2240 <SHA-256>
//   file WhatsNew.txt 512 <SHA-256>
//   signature <Ed25519 signature of every byte above, hex>
//
// Only the files of an update may be named, each at most once.
//
// The signature matters only for a version newer than the running one: a file
// that names a version not newer offers nothing to install and may come
// unsigned. A server without an update answers the header and "version 0"
// alone, which no version is older than.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kalvoro {

inline constexpr std::string_view kProgramFileName = "kalvoro";
inline constexpr std::string_view kInfoFileName = "kalvoro.inf";
// The files an update may bring: the program, the day and night templates of
// the style sheet and the list of changes.
inline constexpr std::array<std::string_view, 4> kUpdateFileNames = {kProgramFileName, "style.css.tpl",
                                                                     "style-night.css.tpl", "WhatsNew.txt"};
// The largest file an update may carry.
inline constexpr uint64_t kMaxUpdateFileSize = 512ull * 1024 * 1024;

struct UpdateFile {
  std::string name;
  uint64_t size = 0;
  std::string sha256;  // lower-case hex
};

struct UpdateInfo {
  std::string version;  // numbers separated by dots
  std::vector<UpdateFile> files;
};

// The signed text of an information file (without the signature line).
std::string FormatUpdateInfo(const UpdateInfo& info);
// The whole file: the text and its signature line.
std::string SignUpdateInfo(const UpdateInfo& info, std::string_view private_hex);
// Verifies the signature against the public key, then reads the signed text.
// Throws Error (cp1251 message for the user) on a bad signature or content.
UpdateInfo ReadUpdateInfo(std::string_view file, std::string_view public_hex);

// The text a server without an update serves as its information file.
std::string NoUpdateInfo();
// The version a file names, read without its signature; the caller trusts it
// only to learn that there is nothing newer. Throws Error (cp1251) on a file
// without the header or a version.
std::string AnnouncedVersion(std::string_view file);

// Compares two versions number by number ("1.10" is newer than "1.9"; missing
// numbers count as 0): negative, 0 or positive. Throws Error on a part that is
// not a number.
int CompareVersions(std::string_view a, std::string_view b);

}  // namespace kalvoro
