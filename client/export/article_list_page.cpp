/*
 * Builds the list as one cp1251 string: the head, a link for each title in the order given, then
 * the closing tags. The policy goes into the finished text last.
 */
#include "export/article_list_page.h"

#include "export/exported_links.h"
#include "export/html_text.h"
#include "export/page_policy.h"
#include "text/cp1251_literal.h"

namespace kalvoro {

using namespace literals;

namespace {

constexpr std::string_view kCaption = "Список статей"_cp;

}  // namespace

std::string ArticleListPage(const std::vector<std::string>& titles, std::string_view pagesFolder) {
  std::string page =
      "<HTML><HEAD><META content=\"text/html; charset=windows-1251\" http-equiv=Content-Type>\r\n<TITLE>" +
      std::string(kCaption) +
      "</TITLE>\r\n<link rel=\"stylesheet\" type=\"text/css\" media=\"all\" href=\"style.css\">\r\n"
      "</HEAD><BODY>\r\n<h2>" +
      std::string(kCaption) + "</h2>\r\n";
  for (const std::string& title : titles) {
    page += "<a href=\"";
    page += pagesFolder;
    page += '/';
    // The title appears in two forms: an address inside the quoted href here, escaped HTML as the
    // visible text below.
    page += PageFileAddress(title);
    page += "\">";
    page += EscapeHtml(title);
    page += "</a><br>\r\n";
  }
  page += "</BODY></HTML>\r\n";
  AddPagePolicy(page);
  return page;
}

}  // namespace kalvoro
