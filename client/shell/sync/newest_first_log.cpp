#include "shell/sync/newest_first_log.h"

#include <QTextCursor>

namespace kalvoro {

NewestFirstLog::NewestFirstLog(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  flushSoon_.setSingleShot(true);
  flushSoon_.setInterval(0);
  connect(&flushSoon_, &QTimer::timeout, this, &NewestFirstLog::Flush);
}

void NewestFirstLog::AddLine(const QString& line) {
  pending_.append(line);
  if (!flushSoon_.isActive()) flushSoon_.start();
}

void NewestFirstLog::Flush() {
  flushSoon_.stop();
  if (pending_.isEmpty()) return;
  QString text = QStringList(pending_.crbegin(), pending_.crend()).join('\n');
  if (!document()->isEmpty()) text += '\n';
  pending_.clear();
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::Start);
  cursor.insertText(text);
}

void NewestFirstLog::ClearLines() {
  flushSoon_.stop();
  pending_.clear();
  clear();
}

}  // namespace kalvoro
