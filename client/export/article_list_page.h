// The list of every article of an export, for an encyclopedia that has no
// contents page of its own to open the export with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvoro {

// A page (cp1251) in the export folder that links to the page file of each
// title (cp1251, in the order given) in the subfolder `pagesFolder`, uses the
// export folder's style sheet, and holds the exported pages' policy.
std::string ArticleListPage(const std::vector<std::string>& titles, std::string_view pagesFolder);

}  // namespace kalvoro
