/*
 * Collects lines in a list and inserts them at the top of the text in one edit, from a
 * zero-interval timer or a direct Flush, whichever comes first.
 */
#include "shell/sync/newest_first_log.h"

#include <QTextCursor>

namespace kalvoro {

NewestFirstLog::NewestFirstLog(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  flush_soon_.setSingleShot(true);
  flush_soon_.setInterval(0);
  connect(&flush_soon_, &QTimer::timeout, this, &NewestFirstLog::Flush);
}

void NewestFirstLog::AddLine(const QString& line) {
  pending_.append(line);
  if (!flush_soon_.isActive()) flush_soon_.start();
}

void NewestFirstLog::Flush() {
  flush_soon_.stop();
  if (pending_.isEmpty()) return;
  // Pending "one", "two" becomes "two\none"; the newline added below parts this bunch from older
  // text and is left out when there is none.
  QString text = QStringList(pending_.crbegin(), pending_.crend()).join('\n');
  if (!document()->isEmpty()) text += '\n';
  pending_.clear();
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::Start);
  cursor.insertText(text);
}

void NewestFirstLog::ClearLines() {
  flush_soon_.stop();
  pending_.clear();
  clear();
}

}  // namespace kalvoro
