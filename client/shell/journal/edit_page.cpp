/*
 * Builds the page of one journal change as a single HTML string. After the fixed head and the
 * title, a rename gets a line with both titles. Then comes one of three bodies: a notice when a
 * text is missing, the last text of a deleted article, or the word diff with its marks. Titles and
 * article texts go through PageText, while the markup around them is added as it is.
 */
#include "shell/journal/edit_page.h"

#include "text/cp1251_literal.h"
#include "text/word_diff.h"

namespace kalvoro {

namespace {

using namespace literals;

// Markup-safe text, its line breaks kept.
std::string PageText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Quotes stay as they are, because the results are put between tags and not into attributes.
    // For example, "a<b" becomes "a&lt;b".
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '\n') out += "<br>\n";
    else out += c;
  }
  return out;
}

// The texts added to the page are cp1251 bytes, so the charset named here has to stay
// windows-1251.
constexpr std::string_view kHead =
    "<HTML>\n<HEAD>\n<TITLE>Kalvoro</TITLE>\n"
    "<link rel=\"stylesheet\" type=\"text/css\" media=\"all\" href=\"../style.css\">\n"
    "<META content=\"text/html; charset=windows-1251\" http-equiv=Content-Type>\n"
    "<style>\n"
    "ins { text-decoration: underline; text-decoration-thickness: 2px; background: rgba(40, 160, 40, 0.3); }\n"
    "del { text-decoration: line-through; text-decoration-thickness: 2px; background: rgba(220, 50, 50, 0.3); }\n"
    "</style>\n</HEAD>\n<BODY>\n";

}  // namespace

std::string EditPage(const JournalChange& change, const EditTexts& texts) {
  std::string page(kHead);
  page += "<H1>" + PageText(change.Title()) + "</H1>\n";
  if (change.kind == ChangeKind::kRenamed)
    page += "<P><del>" + PageText(change.title_before) + "</del> &rarr; <ins>" + PageText(change.title_after) +
            "</ins></P>\n";
  // This check has to come before the branches below, which dereference the texts. It holds for a
  // deletion too: its last text is shown only when both values are present.
  if (!texts.before || !texts.after)
    return page + "<P>" + std::string("Правка недоступна: данные повреждены"_cp) + "</P>\n</BODY>\n</HTML>\n";
  if (change.kind == ChangeKind::kDeleted)
    return page + "<P><i>" + std::string("Статья удалена; её последний текст:"_cp) + "</i></P>\n<P>" +
           PageText(*texts.before) + "</P>\n</BODY>\n</HTML>\n";
  page += "<P>";
  for (const DiffPiece& piece : WordDiff(*texts.before, *texts.after)) {
    if (piece.kind == DiffKind::kAdded) page += "<ins>" + PageText(piece.text) + "</ins>";
    if (piece.kind == DiffKind::kRemoved) page += "<del>" + PageText(piece.text) + "</del>";
    if (piece.kind == DiffKind::kSame) page += PageText(piece.text);
  }
  return page + "</P>\n</BODY>\n</HTML>\n";
}

}  // namespace kalvoro
