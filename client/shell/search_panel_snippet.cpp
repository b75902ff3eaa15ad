/*
 * Sets the snippet unwrapped in the document, then shortens it from the right and appends an
 * ellipsis if its ideal width exceeds the row.
 */
#include "shell/search_panel_snippet.h"

#include <QFont>
#include <QFontMetrics>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace kalvoro {

void LayOutSnippet(const QString& html, const QFont& font, int width, QTextDocument& document) {
  document.setDefaultFont(font);
  document.setDocumentMargin(0);
  QTextOption oneLine;
  oneLine.setWrapMode(QTextOption::NoWrap);
  document.setDefaultTextOption(oneLine);
  document.setHtml(html);
  if (document.idealWidth() <= width) return;
  const QString ellipsis(QChar(0x2026));
  // A row narrower than the ellipsis leaves no room, and the ellipsis alone remains.
  const int room = std::max(0, width - QFontMetrics(font).horizontalAdvance(ellipsis));
  // The first letter that would reach past the room and all after it go.
  const QTextLine line = document.firstBlock().layout()->lineAt(0);
  QTextCursor cursor(&document);
  // CursorOnCharacter picks the letter under the edge; rounding to the nearest gap could keep a
  // letter that overhangs.
  cursor.setPosition(line.xToCursor(room, QTextLine::CursorOnCharacter));
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  while (cursor.position() > 0 && document.characterAt(cursor.position() - 1).isSpace()) cursor.deletePreviousChar();
  // The empty format keeps the ellipsis from turning bold after a bold word.
  cursor.insertText(ellipsis, QTextCharFormat());
}

}  // namespace kalvoro
