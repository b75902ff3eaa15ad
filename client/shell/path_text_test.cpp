/*
 * Checks the path marks twice: as exact strings, and by laying out a marked path in narrow lines.
 */
#include "shell/path_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTextLayout>

namespace kalvoro {
namespace {

const QString kBreak(QChar(0x200B));
const QString kJoin(QChar(0x2060));

TEST(PathTextTest, MarksOnlyPaths) {
  // A slash inside a word, as in "a/b" or "1/2", begins no path and gets no marks. A closing quote
  // has no blank before it, so it is joined to the path.
  const struct {
    QString text;
    QString marked;
  } cases[] = {
      {"/a/bc/", "/" + kBreak + "a/" + kBreak + "b" + kJoin + "c/"},
      {QString::fromUtf8("в папку /tmp/x-y"), QString::fromUtf8("в папку /") + kBreak + "t" + kJoin + "m" + kJoin + "p/" + kBreak + "x" + kJoin + "-" + kJoin + "y"},
      {"\"/a/b\" and a/b", "\"/" + kBreak + "a/" + kBreak + "b" + kJoin + "\" and a/b"},
      {"1/2 no path", "1/2 no path"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathsWrapAtSlashes(c.text), c.marked) << c.text.toStdString();
    // Taking the marks out must give back the very same text.
    EXPECT_EQ(WithoutPathMarks(PathsWrapAtSlashes(c.text)), c.text);
  }
}

// Laid out as a wrapping label lays out its text, a narrow line breaks a path
// only after a "/".
TEST(PathTextTest, NarrowLinesBreakAfterSlashesOnly) {
  const QString path = "/tmp/gui-audit/app/HTML/kalvoro-export-folder/pictures/";
  const QString marked = PathsWrapAtSlashes(QString::fromUtf8("Смотрите папку ") + path);
  QTextLayout layout(marked, QApplication::font());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  // Wide enough for the longest name with its slash, so no name has to be cut for lack of room.
  const int width = QFontMetrics(QApplication::font()).horizontalAdvance("kalvoro-export-folder/") + 2;
  layout.beginLayout();
  QStringList lines;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    // Marks and outer blanks are removed, so that the last visible character can be compared.
    lines << WithoutPathMarks(marked.mid(line.textStart(), line.textLength())).trimmed();
  }
  layout.endLayout();
  ASSERT_GT(lines.size(), 2) << lines.join("|").toStdString();
  // The first line holds the words before the path and the last one is where the text ends, so
  // only the lines between are checked.
  for (qsizetype i = 1; i + 1 < lines.size(); ++i)
    EXPECT_TRUE(lines[i].endsWith('/')) << lines.join("|").toStdString();
  // Joined again, the lines give the whole path: nothing was lost at a break.
  EXPECT_TRUE(lines.join("").endsWith(path));
}

}  // namespace
}  // namespace kalvoro
