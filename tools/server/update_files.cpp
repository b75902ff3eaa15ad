/*
 * Maps request paths under "/client/" to the files of an update folder. IsUpdateFilePath accepts a
 * path when the name after the prefix is on a fixed list, and UpdateFileContent reads that name
 * from the folder. The second does not repeat the check, so callers must make it first.
 */
#include "tools/server/update_files.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>

#include "update/update_info.h"

namespace kalvoro {
namespace {

constexpr std::string_view kPrefix = "/client/";

// The path must be at least as long as kPrefix, or substr throws std::out_of_range. The view
// points into `path`.
std::string_view FileName(const std::string& path) { return std::string_view(path).substr(kPrefix.size()); }

}  // namespace

bool IsUpdateFilePath(const std::string& path) {
  if (!path.starts_with(kPrefix)) return false;
  const std::string_view name = FileName(path);
  return name == kInfoFileName || std::ranges::find(kUpdateFileNames, name) != kUpdateFileNames.end();
}

std::optional<std::string> UpdateFileContent(const std::string& update_folder, const std::string& path) {
  const std::string_view name = FileName(path);
  // The other names IsUpdateFilePath accepts yield nothing here.
  if (update_folder.empty()) return name == kInfoFileName ? std::optional(NoUpdateInfo()) : std::nullopt;
  std::ifstream file(update_folder + "/" + std::string(name), std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

}  // namespace kalvoro
