/*
 * Runs the print dialog and then the job without a progress window, or builds the preview and
 * opens it modally.
 */
#include "shell/print/print_commands.h"

#include <QPrinter>
#include <QWebEngineView>
#include <memory>

#include "shell/print/page_printer.h"
#include "shell/print/print_preview_window.h"
#include "shell/print/printer_choice.h"

namespace kalvoro {

void PrintArticle(QWidget* owner, QWebEngineView& view, const std::string& title) {
  QPrinter printer(QPrinter::HighResolution);
  const std::optional<PageRange> pages = ChoosePrinter(owner, printer, title, false);
  if (!pages) return;
  if (PrintArticle(*view.page(), printer, title, pages->first, pages->last, nullptr)) ReportPdfFile(owner, printer);
}

void ShowPrintPreview(QWidget* owner, QWebEngineView& view, const std::string& title) {
  bool cancelled = false;
  const auto form = std::make_unique<PrintPreviewWindow>(owner, view, title, cancelled);
  // The constructor has already done the preparation and set the flag; after a cancel the form has
  // no controls and is just destroyed.
  if (!cancelled) form->exec();
}

}  // namespace kalvoro
