// Printing the article view's page on a printer.
#pragma once

#include <string>

class QPrinter;
class QWebEnginePage;

namespace kalvoro {

class PageImages;
class PrintProgressWindow;

// Every page of the article, up to the highest page number the print dialogs allow.
inline constexpr int kLastPrintablePage = 9999;

// Prints pages first..last (from 1; a range past the end stops at the last
// page) onto the printer, copies included. `status` (may be null) reports each
// page and can cancel: then the print job is aborted and false returned.
// Throws Error when the printer cannot be started.
bool PrintPages(PageImages& pages, QPrinter& printer, int first, int last,
                PrintProgressWindow* status);

// Whether the printer writes a PDF file rather than printing on paper.
bool WritesPdfFile(const QPrinter& printer);

// Lays the article out for the printer's paper (2 cm margins, scale 1,
// backgrounds) and prints pages first..last with `title` (cp1251) as the job
// name; a printer that writes a PDF file gets the article's own PDF, with its
// text, in one copy. False when cancelled in `status`.
bool PrintArticle(QWebEnginePage& page, QPrinter& printer, const std::string& title, int first,
                  int last, PrintProgressWindow* status);

}  // namespace kalvoro
