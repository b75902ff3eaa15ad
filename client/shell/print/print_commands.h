// The main window's print and preview commands on the article view.
#pragma once

#include <string>

class QWebEngineView;
class QWidget;

namespace kalvoro {

// "Печать...": the print dialog (printer, copies, or a PDF file; without a
// printer a PDF file only); when confirmed, every page of the article with
// 2 cm margins, scale 1 and backgrounds, the title (cp1251) naming the print
// job; a PDF file written is reported with its path. Throws Error when
// printing fails.
void PrintArticle(QWidget* owner, QWebEngineView& view, const std::string& title);

// "Предварительный просмотр...": prepares the preview under a status window and
// shows it modal unless the user cancelled the preparation. Throws Error when
// the page cannot be laid out.
void ShowPrintPreview(QWidget* owner, QWebEngineView& view, const std::string& title);

}  // namespace kalvoro
