// The human-editable sources of an encyclopedia (UTF-8):
//
//   SOURCES/articles/**/*.txt  one article per file: header lines "NAME: value"
//                              (ID, TITLE and TIME required; VER, REDIRECT,
//                              STATUS, PREFIX_TYPE, AUTHOR optional), an empty
//                              line, then the wiki text
//   SOURCES/pictures.txt       one picture per line:
//                              ID | FOLDER | TIME | TITLE | KEYWORDS | FILES
//                              FILES says which files draw-pictures makes:
//                              "both", "reduced" or "none" ("#" starts a comment line)
//
// A picture counts as downloaded (LOADED) when its reduced file is in the
// program folder's Images folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvoro::cli {

// A table record: cp1251 texts in field order.
using Record = std::vector<std::string>;

struct Encyclopedia {
  std::vector<Record> articles;
  std::vector<Record> pictures;
};

// One article file. Titles are stored upper-case and line breaks as CR LF.
// Throws Error naming `name` and the line on bad input.
Record ParseArticleSource(std::string_view utf8, std::string_view name);

struct SourcePicture {
  Record record;  // LOADED left empty
  bool reduced_file;
  bool full_file;
};

std::vector<SourcePicture> ParsePictureList(std::string_view utf8, std::string_view name);

// Reads a whole source folder for the program folder `app_folder`. Throws
// Error on bad input, a repeated ID or a repeated title.
Encyclopedia ReadSourceFolder(const std::string& folder, const std::string& app_folder);

// The picture list of a source folder (empty when it has none).
std::vector<SourcePicture> ReadPictureList(const std::string& folder);

}  // namespace kalvoro::cli
