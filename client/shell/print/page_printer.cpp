/*
 * Lays an article out and sends it to a printer by one of two routes. A printer set to write a
 * named PDF file gets the article's own PDF through SaveArticlePdf; any other gets each page
 * rendered as an image and painted over the whole sheet. A cancel in the progress window comes
 * back as false on both routes.
 */
#include "shell/print/page_printer.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "shell/print/article_pdf.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "shell/print/page_images.h"
#include "shell/print/pdf_file.h"
#include "shell/print/print_progress_window.h"
#include "shell/qt_text.h"

namespace kalvoro {

using namespace kalvoro::literals;

namespace {

// Page images are sent as pictures; finer than this only costs memory.
constexpr int kLargestRenderPpi = 300;

// Keeps the paper's proportions while capping the resolution: at 600 ppi the scale is 300 / 600 =
// 0.5, so 4958 x 7016 becomes 2479 x 3508; at 200 ppi the scale is 1.
QSize RenderSize(const PaperMetrics& paper, int printer_ppi) {
  const double scale = static_cast<double>(std::min(printer_ppi, kLargestRenderPpi)) / printer_ppi;
  return QSize(qRound(paper.width * scale), qRound(paper.height * scale));
}

}  // namespace

bool WritesPdfFile(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

bool PrintPages(PageImages& pages, QPrinter& printer, int first, int last,
                PrintProgressWindow* status) {
  first = std::max(first, 1);
  last = std::min(last, pages.Count());
  if (first > last) return true;

  // The page images cover the whole paper, margins included.
  printer.setFullPage(true);
  // A printer that cannot repeat the job itself gets the whole range drawn once per copy.
  const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
  const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
  const QSize render_size = RenderSize(pages.Paper(), printer.resolution());

  QPainter painter;
  if (!painter.begin(&printer))
    throw Error(std::string("Не удалось начать печать на принтере \""_cp) +
                Utf8ToCp1251Lossy(printer.printerName().toStdString()) + "\"");
  bool first_sheet = true;
  for (int copy = 0; copy < copies; ++copy) {
    for (int page = first; page <= last; ++page) {
      if (status && !status->Step(page)) {
        printer.abort();
        return false;
      }
      // begin() has already opened the first sheet; asking for another here would put a blank one
      // in front.
      if (!first_sheet) printer.newPage();
      first_sheet = false;
      painter.drawImage(paper, pages.Render(page - 1, render_size));
    }
  }
  painter.end();
  return true;
}

bool PrintArticle(QWebEnginePage& page, QPrinter& printer, const std::string& title, int first,
                  int last, PrintProgressWindow* status) {
  // Set first, because both routes below read the name back as the PDF's title.
  printer.setDocName(ToQ(title));
  if (WritesPdfFile(printer))
    return SaveArticlePdf(page, ArticlePageLayout(printer), printer.docName(), first, last, printer.outputFileName(),
                          status);
  const QSize printer_ppi(printer.resolution(), printer.resolution());
  const std::optional<QByteArray> pdf = LayOutArticle(page, ArticlePageLayout(printer), printer.docName(), status);
  if (!pdf) return false;
  PageImages pages(*pdf, printer_ppi);
  return PrintPages(pages, printer, first, last, status);
}

}  // namespace kalvoro
