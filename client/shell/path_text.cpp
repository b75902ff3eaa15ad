/*
 * Puts invisible marks into the paths of a text, so that a label wraps them after slashes, and
 * takes such marks out again.
 */
#include "shell/path_text.h"

namespace kalvoro {

namespace {

constexpr QChar kBreakHere(0x200B);  // zero width space
constexpr QChar kJoin(0x2060);       // word joiner

bool StartsPath(const QString& text, qsizetype at) {
  if (text[at] != '/') return false;
  if (at == 0) return true;
  const QChar before = text[at - 1];
  return before.isSpace() || before == '"' || before == '\'' || before == '(' || before == QChar(0x00AB);
}

}  // namespace

// In "/a/bc/" a break follows the first two slashes and a joiner stands between b and c; the last
// slash gets none, as nothing follows it. A blank ends the path.
QString PathsWrapAtSlashes(const QString& text) {
  QString marked;
  marked.reserve(text.size() * 2);
  bool inPath = false;
  for (qsizetype at = 0; at < text.size(); ++at) {
    const QChar c = text[at];
    if (c.isSpace()) inPath = false;
    else if (!inPath) inPath = StartsPath(text, at);
    if (inPath && at > 0 && c != '/' && text[at - 1] != '/' && !text[at - 1].isSpace()) marked += kJoin;
    marked += c;
    const bool more = at + 1 < text.size() && !text[at + 1].isSpace();
    if (inPath && c == '/' && more) marked += kBreakHere;
  }
  return marked;
}

QString WithoutPathMarks(QString text) { return text.remove(kBreakHere).remove(kJoin); }

}  // namespace kalvoro
