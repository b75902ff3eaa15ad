// The synchronization log: read-only text with the newest line on top. Lines
// are held back and written together when the program next handles its events,
// or when the text is read: a first synchronization logs a line per article,
// and a hundred thousand lines written one by one at the top of the text took
// seconds, written in bunches a fraction of that.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <QTimer>

namespace kalvoro {

class NewestFirstLog : public QPlainTextEdit {
 public:
  explicit NewestFirstLog(QWidget* parent = nullptr);

  void AddLine(const QString& line);
  // Writes the lines held back; the text is then complete.
  void Flush();
  // Empties the log, lines held back included.
  void ClearLines();

 private:
  QStringList pending_;  // oldest first
  QTimer flush_soon_;
};

}  // namespace kalvoro
