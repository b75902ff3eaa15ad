/*
 * Writes, signs, verifies and reads the update information file, and compares versions. Signing
 * formats the text and appends a signature line over exactly those bytes; reading splits that line
 * off, verifies the rest and only then hands it to the strict parser. AnnouncedVersion is a
 * separate, looser path that looks for the version without touching the signature. The writer and
 * the parser share the header constant and the single-space layout, so a change to one needs the
 * same change in the other.
 */
#include "update/update_info.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>

#include "text/cp1251_literal.h"
#include "text/error.h"
#include "update/signature.h"

namespace kalvoro {

using namespace literals;

namespace {

constexpr std::string_view kHeader = "kalvoro-update 1";
constexpr std::string_view kSignatureWord = "signature ";

const std::set<std::string, std::less<>>& AllowedNames() {
  static const std::set<std::string, std::less<>> names(kUpdateFileNames.begin(), kUpdateFileNames.end());
  return names;
}

[[noreturn]] void BadInfo() { throw Error(std::string("Файл сведений об обновлении программы повреждён."_cp)); }

bool ReadNumber(std::string_view text, uint64_t& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check is needed because from_chars stops at the first other character and still
  // succeeds: "12x" would pass as 12. A number too large for 64 bits is reported as an error.
  return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t start = 0;
  // Running up to and including the size keeps empty words: "version " gives "version" and "".
  // Doubled or trailing spaces thus change the word count, and ParseSigned refuses the line.
  while (start <= line.size()) {
    const size_t space = std::min(line.find(' ', start), line.size());
    words.push_back(line.substr(start, space - start));
    start = space + 1;
  }
  return words;
}

bool IsVersion(std::string_view text) {
  try {
    CompareVersions(text, "0");
    return !text.empty();
  } catch (const Error&) {
    return false;
  }
}

// The header must be the first line; version and file lines may then follow in any order. A second
// version line falls through to the last branch and is refused, as is an empty or unknown line.
UpdateInfo ParseSigned(std::string_view text) {
  UpdateInfo info;
  std::set<std::string, std::less<>> seen;
  size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    // Each line needs its line end, the last one included, so a text cut off within a line is
    // refused.
    if (end == std::string_view::npos) BadInfo();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    const auto words = Words(line);
    if (number++ == 0) {
      if (line != kHeader) BadInfo();
    } else if (words.size() == 2 && words[0] == "version" && info.version.empty()) {
      if (!IsVersion(words[1])) BadInfo();
      info.version = words[1];
    } else if (words.size() == 4 && words[0] == "file") {
      UpdateFile file{std::string(words[1]), 0, std::string(words[3])};
      std::string digest;
      // A name must be on the list and new to this file, and its size may reach the maximum but
      // not pass it. The digest is decoded only to check that it is 32 bytes; the hex text is what
      // is kept.
      if (!AllowedNames().contains(file.name) || !seen.insert(file.name).second || !ReadNumber(words[2], file.size) ||
          file.size > kMaxUpdateFileSize || !HexDecode(file.sha256, digest) || digest.size() != 32)
        BadInfo();
      info.files.push_back(std::move(file));
    } else {
      BadInfo();
    }
  }
  if (info.version.empty() || info.files.empty()) BadInfo();
  return info;
}

}  // namespace

// With no files listed, AnnouncedVersion accepts this text but ParseSigned would refuse it.
std::string NoUpdateInfo() { return FormatUpdateInfo(UpdateInfo{"0", {}}); }

std::string AnnouncedVersion(std::string_view file) {
  const size_t header_end = file.find('\n');
  if (header_end == std::string_view::npos || file.substr(0, header_end) != kHeader) BadInfo();
  // The first two-word version line decides, and lines before it are skipped unchecked. Unlike in
  // ParseSigned, the last line may lack its line end.
  for (size_t start = header_end + 1; start < file.size();) {
    const size_t end = std::min(file.find('\n', start), file.size());
    const auto words = Words(file.substr(start, end - start));
    if (words.size() == 2 && words[0] == "version") {
      if (!IsVersion(words[1])) BadInfo();
      return std::string(words[1]);
    }
    start = end + 1;
  }
  BadInfo();
}

std::string FormatUpdateInfo(const UpdateInfo& info) {
  std::ostringstream text;
  text << kHeader << "\nversion " << info.version << "\n";
  for (const UpdateFile& file : info.files) text << "file " << file.name << " " << file.size << " " << file.sha256 << "\n";
  return text.str();
}

std::string SignUpdateInfo(const UpdateInfo& info, std::string_view private_hex) {
  const std::string text = FormatUpdateInfo(info);
  // The signed bytes include the line end before the signature line, and ReadUpdateInfo has to cut
  // at the same place.
  return text + std::string(kSignatureWord) + SignMessage(private_hex, text) + "\n";
}

UpdateInfo ReadUpdateInfo(std::string_view file, std::string_view public_hex) {
  std::string_view body = file;
  // Dropping one final line end lets rfind find the break before the last line. For
  // "A\nB\nsignature X\n" the signed text is "A\nB\n" and the signature line "signature X".
  if (body.ends_with('\n')) body.remove_suffix(1);
  const size_t last = body.rfind('\n');
  if (last == std::string_view::npos) BadInfo();
  const std::string_view signed_text = file.substr(0, last + 1);
  const std::string_view signature_line = body.substr(last + 1);
  if (!signature_line.starts_with(kSignatureWord) ||
      !VerifySignature(public_hex, signed_text, signature_line.substr(kSignatureWord.size())))
    throw Error(std::string(
        "Сведения об обновлении программы не подписаны ключом выпуска программы. Обновление отклонено."_cp));
  // Parsing comes after the check, so the parser sees only text signed with the release key.
  return ParseSigned(signed_text);
}

int CompareVersions(std::string_view a, std::string_view b) {
  const auto parts = [](std::string_view version) {
    std::vector<uint64_t> numbers;
    size_t start = 0;
    for (;;) {
      const size_t dot = std::min(version.find('.', start), version.size());
      uint64_t number = 0;
      // An empty part is not a number either, so "", "1." and "1..2" all throw.
      if (!ReadNumber(version.substr(start, dot - start), number))
        throw Error(std::string("Неверный номер версии: "_cp) + std::string(version));
      numbers.push_back(number);
      if (dot == version.size()) return numbers;
      start = dot + 1;
    }
  };
  std::vector<uint64_t> x = parts(a), y = parts(b);
  const size_t count = std::max(x.size(), y.size());
  // The shorter list is filled up with zeros: "1.3" against "1.3.1" becomes 1, 3, 0 against 1, 3,
  // 1 and gives -1 at the third number.
  x.resize(count);
  y.resize(count);
  for (size_t i = 0; i < count; ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  return 0;
}

}  // namespace kalvoro
