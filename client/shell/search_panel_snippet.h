// The snippet line of a search result row.
#pragma once

#include <QString>

class QFont;
class QTextDocument;

namespace kalvoro {

// Lays the snippet (rich text) out in `document` on one line of at most
// `width` pixels: a snippet that is wider is cut, with "…" where it is cut.
void LayOutSnippet(const QString& html, const QFont& font, int width, QTextDocument& document);

}  // namespace kalvoro
