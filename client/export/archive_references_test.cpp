#include "export/archive_references.h"

#include <gtest/gtest.h>

namespace kalvoro {
namespace {

// The archive holds "A.html" and "Images/p.jpg" (as "../Images/p.jpg" from
// a rendered page).
std::optional<std::string> Resolve(std::string_view address) {
  if (address == "A.html") return "A.html";
  if (address == "../Images/p.jpg") return "Images/p.jpg";
  return std::nullopt;
}

TEST(ArchiveReferencesTest, EveryReferenceLeadsToAnEntryAnotherHostOrIntoThePage) {
  const struct {
    std::string_view page, archived;
  } cases[] = {
      {"<a href=\"A.html#s2\">", "<a href=\"A.html#s2\">"},
      {"<img src=\"../Images/p.jpg\">", "<img src=\"Images/p.jpg\">"},
      // Files the archive does not hold.
      {"<img src=\"images/slice_0_0.png\">", "<img src=\"data:,\">"},
      {"<IMG SRC='../Images/q.jpg'>", "<IMG SRC='data:,'>"},
      {"<a href=\"B.html\">", "<a href=\"#\">"},
      {"<a href=\"C:\\WIN.html\">", "<a href=\"#\">"},
      {"<a href=\"about:blank\">", "<a href=\"#\">"},
      {"<a href=\"\"><img src=\"\">", "<a href=\"#\"><img src=\"data:,\">"},
      // Places in the page, inline data, other hosts.
      {"<a href=\"#a1\"><a href=\"?q\">", "<a href=\"#a1\"><a href=\"?q\">"},
      {"<img src=\"data:image/gif;base64,R0lG\">", "<img src=\"data:image/gif;base64,R0lG\">"},
      {"<a href=\"http://site/x.html\"><a href=\"//host/x\">", "<a href=\"http://site/x.html\"><a href=\"//host/x\">"},
      {"<a href=\"mailto:a@b.ru\"><a href=\"tel:+7\">", "<a href=\"mailto:a@b.ru\"><a href=\"tel:+7\">"},
      // A picture from another host would not load under the page's policy.
      {"<img src=\"http://host/p.png\"><img src=\"//host/p.png\">", "<img src=\"data:,\"><img src=\"data:,\">"},
      // Text that reads like a reference keeps its look.
      {"<pre>&lt;img src=\"images/x.png\"&gt;</pre>", "<pre>&lt;img src=&quot;images/x.png\"&gt;</pre>"},
      {"<p>a href = 'x' b", "<p>a href = &#39;x' b"},
      {"<p> src=\"never closed", "<p> src=&quot;never closed"},
      {"<a title='see src=\"x\"' href=\"#\">", "<a title='see src=&quot;x\"' href=\"#\">"},
      {"<a title=\"x\" hreflang=\"ru\">", "<a title=\"x\" hreflang=\"ru\">"},
  };
  for (const auto& c : cases) EXPECT_EQ(ArchiveReferences(c.page, "P.html", Resolve), c.archived) << c.page;
}

}  // namespace
}  // namespace kalvoro
