#include "print_commands.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QWebEngineView>
#include <memory>

#include "page_printer.h"
#include "preview_form.h"

namespace kalvoro {

void PrintExecute(QWidget* owner, QWebEngineView& view, const std::string& title) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, owner);
  dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
  if (dialog.exec() != QDialog::Accepted) return;
  PrintArticle(*view.page(), printer, title, 1, kLastPrintablePage, nullptr);
}

void PreviewExecute(QWidget* owner, QWebEngineView& view, const std::string& title) {
  bool cancelled = false;
  const auto form = std::make_unique<TPreviewForm>(owner, view, title, cancelled);
  if (!cancelled) form->exec();
}

}  // namespace kalvoro
