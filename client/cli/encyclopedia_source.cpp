/*
 * Turns a folder of hand-edited UTF-8 text into cp1251 records of articles and pictures. Folder
 * reading collects and sorts the article files, parses each one and refuses IDs or titles repeated
 * between files, then adds the picture list with a mark for pictures already on disk. Both parsers
 * split their input into lines, trim and convert each value, and stop at the first error with an
 * exception that names the source and, where one line is to blame, its number.
 */
#include "cli/encyclopedia_source.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "store/article_fields.h"
#include "text/cp1251.h"
#include "text/edition_text.h"
#include "text/error.h"
#include "text/integer_text.h"

namespace kalvoro::cli {
namespace {

namespace fs = std::filesystem;

// Line numbers count from 1; 0 means the fault belongs to the whole file, and the number is left
// out of the message.
[[noreturn]] void Fail(std::string_view name, size_t line, const std::string& message) {
  std::string where = Utf8ToCp1251Lossy(name);
  if (line > 0) where += ":" + std::to_string(line);
  throw Error(where + ": " + message);
}

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

std::string ToCp1251(std::string_view utf8, std::string_view name, size_t line) {
  std::string out;
  if (!Utf8ToCp1251(utf8, out)) Fail(name, line, "text that is not UTF-8 or has a character cp1251 lacks");
  return out;
}

// Splits into lines without their line breaks.
std::vector<std::string_view> Lines(std::string_view text) {
  // The views point into the given text, which must outlive them. A final line break adds no empty
  // line: "a\n" gives one line, "a\n\n" gives two.
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Checks the shape only, digit by digit against the pattern; months and hours are not checked for
// range.
bool IsEditTime(std::string_view time) {
  static constexpr std::string_view kPattern = "dddd-dd-dd dd:dd";
  if (time.size() != kPattern.size()) return false;
  for (size_t i = 0; i < time.size(); ++i)
    if (kPattern[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(time[i])) : time[i] != kPattern[i]) return false;
  return true;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error("cannot read " + Utf8ToCp1251Lossy(path.string()));
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Ties a header name to its index in the record. An empty fallback still makes the field optional;
// only a null one makes it required.
struct HeaderField {
  const char* name;
  int position;
  const char* fallback;  // nullptr: required
};

constexpr HeaderField kHeader[] = {
    {"ID", kArticleId, nullptr},         {"TITLE", kArticleTitle, nullptr},
    {"TIME", kArticleTime, nullptr},     {"VER", kArticleVer, "1"},
    {"REDIRECT", kArticleRedirect, "0"}, {"STATUS", kArticleStatus, "2"},
    {"PREFIX_TYPE", kArticlePrefixType, "0"}, {"AUTHOR", kArticleAuthor, ""},
};

}  // namespace

Record ParseArticleSource(std::string_view utf8, std::string_view name) {
  const std::vector<std::string_view> lines = Lines(utf8);
  Record record(kArticleFieldCount);
  std::set<std::string> seen;
  size_t line = 0;
  // The header ends at the first line that is empty or all blanks, or at the end of the file.
  for (; line < lines.size() && !Trim(lines[line]).empty(); ++line) {
    // Only the first colon separates, so the one inside "TIME: 2024-05-01 12:30" stays in the
    // value.
    const size_t colon = lines[line].find(':');
    if (colon == std::string_view::npos) Fail(name, line + 1, "header line without ':'");
    const std::string key = Trim(lines[line].substr(0, colon));
    const auto field = std::find_if(std::begin(kHeader), std::end(kHeader),
                                    [&](const HeaderField& f) { return key == f.name; });
    if (field == std::end(kHeader)) Fail(name, line + 1, "unknown header field '" + Utf8ToCp1251Lossy(key) + "'");
    if (!seen.insert(key).second) Fail(name, line + 1, "header field " + key + " given twice");
    record[field->position] = ToCp1251(Trim(lines[line].substr(colon + 1)), name, line + 1);
  }
  for (const HeaderField& field : kHeader) {
    // A field given with an empty value counts as seen and does not get its fallback.
    if (seen.count(field.name)) continue;
    if (!field.fallback) Fail(name, 0, std::string("header field ") + field.name + " missing");
    record[field.position] = field.fallback;
  }
  // Runs after the fallbacks are in, so every position read here is filled. STATUS is not among
  // the checked fields.
  for (const HeaderField& field : kHeader) {
    const int p = field.position;
    const bool whole_number = p == kArticleId || p == kArticleVer || p == kArticleRedirect || p == kArticlePrefixType;
    if (whole_number && !IsInteger(record[p]))
      Fail(name, 0, std::string(field.name) + " is not a whole number: " + record[p]);
  }
  if (!IsEditTime(record[kArticleTime])) Fail(name, 0, "TIME is not of the form YYYY-MM-DD HH:MM");
  if (record[kArticleTitle].empty()) Fail(name, 0, "empty TITLE");
  // Upper case is applied before the caller compares titles, so two files whose titles differ only
  // in case count as a repeat.
  record[kArticleTitle] = UpperCase(record[kArticleTitle]);

  std::string text;
  // Here line is the index of the blank separator, so the text starts one further. Without a
  // separator it equals the number of lines, the loop does not run and the text is empty. Breaks
  // go between lines, so none follows the last.
  for (size_t i = line + 1; i < lines.size(); ++i) {
    if (i > line + 1) text += "\r\n";
    text += ToCp1251(lines[i], name, i + 1);
  }
  record[kArticleText] = std::move(text);
  return record;
}

std::vector<SourcePicture> ParsePictureList(std::string_view utf8, std::string_view name) {
  std::vector<SourcePicture> pictures;
  std::set<int> ids;
  const std::vector<std::string_view> lines = Lines(utf8);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = Trim(lines[i]);
    if (line.empty() || line.front() == '#') continue;
    Record parts;
    size_t start = 0;
    // Empty fields are kept, so "Река||none" yields an empty KEYWORDS. At the last field bar is
    // npos, and substr cuts the oversized count to the end of the line.
    for (;;) {
      const size_t bar = line.find('|', start);
      parts.push_back(ToCp1251(Trim(std::string_view(line).substr(start, bar - start)), name, i + 1));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    // There is no way to escape a bar, so one inside a title makes a seventh part and the line is
    // refused.
    if (parts.size() != 6) Fail(name, i + 1, "expected ID | FOLDER | TIME | TITLE | KEYWORDS | FILES");
    const auto id = TryReadInteger(parts[0]);
    if (!id || *id <= 0) Fail(name, i + 1, "ID is not a positive number");
    if (!ids.insert(*id).second) Fail(name, i + 1, "picture ID " + parts[0] + " used twice");
    // The name becomes one path component under Images, so separators and dots are refused; "../x"
    // fails here.
    if (parts[1].empty() || parts[1].find_first_of("/\\.") != std::string::npos)
      Fail(name, i + 1, "FOLDER must be a plain folder name");
    if (!IsEditTime(parts[2])) Fail(name, i + 1, "TIME is not of the form YYYY-MM-DD HH:MM");
    const std::string& files = parts[5];
    if (files != "both" && files != "reduced" && files != "none")
      Fail(name, i + 1, "FILES must be both, reduced or none");
    // The record's order differs from the line's: TIME moves behind TITLE and KEYWORDS, and LOADED
    // stays empty until the folder reader fills it. "both" sets both flags, "reduced" the first
    // only and "none" neither.
    pictures.push_back({{parts[0], parts[1], parts[3], parts[4], parts[2], ""}, files != "none", files == "both"});
  }
  return pictures;
}

std::vector<SourcePicture> ReadPictureList(const std::string& folder) {
  const fs::path list = fs::path(folder) / "pictures.txt";
  if (!fs::exists(list)) return {};
  return ParsePictureList(ReadFile(list), list.string());
}

Encyclopedia ReadSourceFolder(const std::string& folder, const std::string& app_folder) {
  const fs::path articles = fs::path(folder) / "articles";
  if (!fs::is_directory(articles)) throw Error("no folder " + Utf8ToCp1251Lossy(articles.string()));
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(articles))
    if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
  // Directory iteration has no defined order. Sorting fixes the order of the articles and which of
  // two clashing files is named in the error.
  std::sort(files.begin(), files.end());

  Encyclopedia encyclopedia;
  std::set<int> ids;
  std::set<std::string> titles;
  for (const auto& file : files) {
    Record record = ParseArticleSource(ReadFile(file), file.string());
    // IDs are compared as numbers, not as texts. The parser has already checked that the field is
    // a whole number.
    if (!ids.insert(ReadInteger(record[kArticleId])).second)
      Fail(file.string(), 0, "ID " + record[kArticleId] + " used twice");
    if (!titles.insert(record[kArticleTitle]).second)
      Fail(file.string(), 0, "title " + record[kArticleTitle] + " used twice");
    // The record is moved away last, since the messages above still read it.
    encyclopedia.articles.push_back(std::move(record));
  }
  for (SourcePicture& picture : ReadPictureList(folder)) {
    Record& record = picture.record;
    const fs::path reduced = fs::path(app_folder) / "Images" / Cp1251ToUtf8(record[kPictureFolder]) /
                             PictureFileName(record[kPictureId], false);
    // Depends on the file being present now, not on the FILES column of the list.
    record[kPictureLoaded] = fs::is_regular_file(reduced) ? "True" : "False";
    encyclopedia.pictures.push_back(std::move(record));
  }
  return encyclopedia;
}

}  // namespace kalvoro::cli
