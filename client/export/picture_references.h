// The picture files an exported page shows or links to. During the HTML
// export picture paths in pages start with a relative prefix; every such path
// that names a file in the program's Images folder is noted, so the export can
// copy exactly those files beside its pages.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace kalvoro {

class PictureReferences {
 public:
  // `prefix` is the cp1251 text that starts picture paths in pages
  // ("../Images/").
  explicit PictureReferences(std::string prefix) : prefix_(std::move(prefix)) {}

  // Notes the paths below the prefix in a page (cp1251). Paths that could
  // leave the Images folder are not noted.
  void Collect(std::string_view page);

  // Paths relative to the Images folder (UTF-8, "/" separated), sorted.
  const std::set<std::string>& Paths() const { return paths_; }

 private:
  std::string prefix_;
  std::set<std::string> paths_;
};

}  // namespace kalvoro
