/*
 * Turns a rendered page into its archive form by successive edits of one string. Conversion to
 * UTF-8 comes first, because the resolver, the new title and the later replacements all work on
 * UTF-8 text. The charset, title and policy are then changed in place.
 */
#include "export/archive_page.h"

#include "export/html_text.h"
#include "export/page_policy.h"
#include "text/cp1251.h"
#include "text/title_file_name.h"

namespace kalvoro {

namespace {

constexpr std::string_view kPageCharset = "charset=windows-1251";
constexpr std::string_view kArchiveCharset = "charset=utf-8";
constexpr std::string_view kTitleOpen = "<TITLE>";
constexpr std::string_view kTitleClose = "</TITLE>";
constexpr std::string_view kPageSuffix = ".html";

// The page with `utf8Title` between its first <TITLE> and </TITLE>.
void SetTitle(std::string& page, std::string_view utf8Title) {
  const size_t open = FindAnyCase(page, "<title>", 0);
  if (open == std::string::npos) return;
  const size_t begin = open + kTitleOpen.size();
  const size_t close = FindAnyCase(page, "</title>", begin);
  if (close == std::string::npos) return;
  // Escaping keeps a title such as "A<B & C>" from being read as markup: it becomes "A&lt;B &amp;
  // C&gt;".
  page.replace(begin, close - begin, EscapeHtml(utf8Title));
}

void SetCharset(std::string& page) {
  const size_t at = FindAnyCase(page, kPageCharset, 0);
  // Only the first declaration is replaced; a page without one stays unchanged.
  if (at != std::string::npos) page.replace(at, kPageCharset.size(), kArchiveCharset);
}

}  // namespace

std::string ArticlePath(std::string_view title) { return TitleFileName(title, kPageSuffix); }

std::string ArchivePage(std::string_view cp1251Page, std::string_view utf8Title, std::string_view path,
                        const EntryResolver& resolve) {
  std::string page = ArchiveReferences(Cp1251ToUtf8(cp1251Page), path, resolve);
  SetCharset(page);
  // Set after the references are rewritten, so the title's own text is never taken for one.
  SetTitle(page, utf8Title);
  AddPagePolicy(page);
  return page;
}

}  // namespace kalvoro
