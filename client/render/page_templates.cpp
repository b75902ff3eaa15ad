/*
 * Holds the fixed text of the pages as arrays of cp1251 lines and hands them out as spans, which
 * JoinTemplate turns into one string. Names in double braces are slots that the page formatter
 * fills after joining. Headers and ends are finished HTML, while the menus are markup and must be
 * rendered before they go into a page.
 */
#include "render/page_templates.h"

#include <array>

#include "text/cp1251_literal.h"

using namespace kalvoro::literals;

namespace kalvoro {
namespace {

// The last line opens the article's table, which the first line of kEnd closes, so the two must
// change together. The "../" paths expect the page one folder below the style sheet.
constexpr std::array kHeader = {
    "<HTML>"_cp,
    "<HEAD>"_cp,
    "<TITLE>Kalvoro</TITLE>"_cp,
    "<link rel=\"stylesheet\" type=\"text/css\" media=\"all\" href=\"../style.css\">"_cp,
    "<META content=\"text/html; charset=windows-1251\" http-equiv=Content-Type>"_cp,
    "</HEAD>"_cp,
    "<BODY>"_cp,
    "<table border=0 width=\"100%\">"_cp,
    "<tr><td>"_cp,
    "<IMG src=\"../kalvoro.png\" class=\"noborder\" >"_cp,
    "</td><td align=\"right\">"_cp,
    "<P><b>Локальная редакция"_cp,
    "<br>от {{REDACTION}}</b>"_cp,
    "</td></tr></table>"_cp,
    ""_cp,
    "<table border=\"0\" cellspacing=\"2\" cellpadding=\"3\" align=\"center\" width=\"100%\">"_cp,
    "<tr><td width=\"100%\" valign=\"middle\" class=\"NavMenu\" align=\"center\">"_cp,
    ""_cp,
    "{{MENU}}"_cp,
    ""_cp,
    "</td></tr></table>"_cp,
    ""_cp,
    "<h2>{{TITLE}}</h2>"_cp,
    ""_cp,
    "<P><center><font color=\"blue\"><b>"_cp,
    "{{STATUS}}"_cp,
    "</b></font>"_cp,
    "</center><P>"_cp,
    ""_cp,
    "<TABLE border=\"0\" width=\"100%\" class=\"article\"><tr><td>"_cp,
};

// The text after "=" is what the reader sees, the part before it the title linked to.
constexpr std::array kMenu = {
    "((Kalvoro, энциклопедия=О проекте))"_cp,
    " | ((Клиент))"_cp,
    " | ((Содержание))"_cp,
    " | ((Хронология))"_cp,
    " | ((Календарь))"_cp,
};

// The address slot occurs twice, as link target and as visible text, so both have to be filled.
constexpr std::array kEnd = {
    "</td></tr></TABLE>"_cp,
    "<P><br>"_cp,
    "<table width='98%' border=0 cellspacing=0 cellpadding=8>"_cp,
    "<tr><td align=left valign=center bgcolor=\"#EEEEEE\">"_cp,
    ""_cp,
    "<p><center><b>KALVORO - открытая православная энциклопедия: <a href=\"{{ADDRESS}}\">{{ADDRESS}}</a></b>"_cp,
    ""_cp,
    "</td></tr></table>"_cp,
    "</BODY>"_cp,
    "</HTML>"_cp,
};

constexpr std::array kHeaderVQ = {
    "Открытая православная энциклопедия \"KALVORO\"."_cp,
    "<hr>"_cp,
    "{{STATUS}}"_cp,
};

constexpr std::array kMenuVQ = {
    "((Kalvoro, энциклопедия=О проекте))"_cp,
    " | ((Хронология))"_cp,
    " | ((Календарь))"_cp,
};

// The end is not rendered as markup, so its links are written out as HTML with the titles in upper
// case. The empty last line makes the page end with an additional CR LF.
constexpr std::array kEndVQ = {
    "<P><br>"_cp,
    "<table width='100%' border=0 cellspacing=0 cellpadding=8>"_cp,
    "<tr><td align=left valign=center bgcolor=\"#DDDDDD\">"_cp,
    "<p><center><b>KALVORO - открытая православная энциклопедия: <a href=\"{{ADDRESS}}\">{{ADDRESS}}</a></b>"_cp,
    "<br>"_cp,
    "<a href=\"О KALVORO\">О проекте</a> | "_cp,
    "<a href=\"ХРОНОЛОГИЯ\">Хронология</a> | "_cp,
    "<a href=\"КАЛЕНДАРЬ\">Календарь</a> | "_cp,
    "<a href=\"КЛИЕНТ\">Клиент</a> "_cp,
    "</td></tr></table>"_cp,
    ""_cp,
};

}  // namespace

// The spans point at constant arrays that live as long as the program, so callers may keep them.
TemplateLines StrHeader() { return kHeader; }
TemplateLines StrMenu() { return kMenu; }
TemplateLines StrEnd() { return kEnd; }
TemplateLines StrHeaderVQ() { return kHeaderVQ; }
TemplateLines StrMenuVQ() { return kMenuVQ; }
TemplateLines StrEndVQ() { return kEndVQ; }

std::string JoinTemplate(TemplateLines lines) {
  std::string out;
  for (std::string_view line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

}  // namespace kalvoro
