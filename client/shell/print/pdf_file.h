// Saving the article as a PDF file: the article view's own PDF, with the text
// and its fonts, so the file can be searched and its text selected and copied.
#pragma once

#include <QString>

class QPageLayout;
class QWebEnginePage;

namespace kalvoro {

class PrintProgressWindow;

// Lays the article out for `layout` and writes pages first..last (from 1; a
// range past the end stops at the last page) into `file`, titled `title`; a file already there
// is replaced only once the new one is whole. False when cancelled in `status`
// (may be null). Throws Error, naming the file, when the range holds no page
// or the file cannot be written.
bool SaveArticlePdf(QWebEnginePage& page, const QPageLayout& layout, const QString& title, int first, int last,
                    const QString& file, PrintProgressWindow* status);

}  // namespace kalvoro
