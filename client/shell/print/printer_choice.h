// Choosing where an article is printed: a printer or a PDF file. Printing is
// always possible: the print dialog offers a PDF file beside the printers, and
// where no printer is installed the user is told so and may choose a file.
#pragma once

#include <optional>
#include <string>

#include "shell/print/page_printer.h"

class QPrinter;
class QWidget;

namespace kalvoro {

// Pages to print, from 1; a range past the end stops at the last page.
struct PageRange {
  int first = 1;
  int last = kLastPrintablePage;
};

// Sets the printer up to print on a printer or into a PDF file; nothing when
// the user cancelled. `title` (cp1251) names the print job and the suggested
// file. With `offerRange` the print dialog offers a page range, page 1 to 1 at
// first; otherwise, and for a PDF file chosen without a printer, every page.
std::optional<PageRange> ChoosePrinter(QWidget* owner, QPrinter& printer, const std::string& title,
                                       bool offerRange);

// The question asked when no printer is installed (cp1251).
const std::string& NoPrinterQuestion();

// After a finished print: tells where the article went when the printer wrote
// a PDF file ("Файл сохранён: " and its path); nothing for paper.
void ReportPdfFile(QWidget* owner, const QPrinter& printer);

}  // namespace kalvoro
