#include "tools/server/update_files.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>

#include "update/update_info.h"

namespace kalvoro {

std::optional<std::string> UpdateFileContent(const std::string& update_folder, const std::string& path) {
  constexpr std::string_view kPrefix = "/client/";
  if (update_folder.empty() || !path.starts_with(kPrefix)) return std::nullopt;
  const std::string_view name = std::string_view(path).substr(kPrefix.size());
  if (name != kInfoFileName && std::ranges::find(kUpdateFileNames, name) == kUpdateFileNames.end()) return std::nullopt;
  std::ifstream file(update_folder + "/" + std::string(name), std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

}  // namespace kalvoro
