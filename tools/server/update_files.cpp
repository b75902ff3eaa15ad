#include "tools/server/update_files.h"

#include <array>
#include <fstream>
#include <sstream>
#include <string_view>

namespace kalvoro {

std::optional<std::string> UpdateFileContent(const std::string& update_folder, const std::string& path) {
  static constexpr std::array<std::string_view, 4> kNames = {"kalvoro.inf", "kalvoro", "style.css.tpl",
                                                             "WhatsNew.txt"};
  constexpr std::string_view kPrefix = "/client/";
  if (update_folder.empty() || !path.starts_with(kPrefix)) return std::nullopt;
  const std::string_view name = std::string_view(path).substr(kPrefix.size());
  bool known = false;
  for (std::string_view allowed : kNames) known = known || name == allowed;
  if (!known) return std::nullopt;
  std::ifstream file(update_folder + "/" + std::string(name), std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

}  // namespace kalvoro
