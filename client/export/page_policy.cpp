#include "export/page_policy.h"

namespace kalvoro {

namespace {

// As every page template writes it.
constexpr std::string_view kHeadTag = "<HEAD>";

}  // namespace

void AddPagePolicy(std::string& page) {
  const size_t head = page.find(kHeadTag);
  page.insert(head == std::string::npos ? 0 : head + kHeadTag.size(), kExportedPagePolicy);
}

}  // namespace kalvoro
