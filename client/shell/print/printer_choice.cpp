/*
 * Settles where a print goes and sets up the caller's QPrinter to match. ChoosePrinter shows the
 * print dialog if a printer is installed; otherwise it asks whether to save a PDF and then for the
 * file. An empty result means the user backed out at some step. ReportPdfFile is for after the
 * print and reads the path back from the same printer.
 */
#include "shell/print/printer_choice.h"

#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "text/cp1251_literal.h"
#include "shell/messages.h"
#include "shell/qt_text.h"

namespace kalvoro {

using namespace kalvoro::literals;

namespace {

// The PDF file to write, suggested in the home folder under the title; empty when cancelled.
QString AskPdfFile(QWidget* owner, const std::string& title) {
  // A slash would be taken for a folder, so a title "A/B" suggests A_B.pdf.
  const QString suggested = QDir::home().filePath(ToQ(title).replace('/', '_') + ".pdf");
  QFileDialog dialog(owner, ToQ("Сохранить статью в файл PDF"_cp), suggested, ToQ("Файлы PDF (*.pdf)"_cp));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix("pdf");
  dialog.selectFile(suggested);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace

const std::string& NoPrinterQuestion() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::string text("Принтер не найден: в системе не установлено ни одного принтера. "
                                "Сохранить статью в файл PDF?"_cp);
  return text;
}

void ReportPdfFile(QWidget* owner, const QPrinter& printer) {
  if (!WritesPdfFile(printer)) return;
  ShowInformation(owner, std::string("Файл сохранён: "_cp) + FromQ(QDir::toNativeSeparators(printer.outputFileName())));
}

std::optional<PageRange> ChoosePrinter(QWidget* owner, QPrinter& printer, const std::string& title,
                                       bool offerRange) {
  printer.setDocName(ToQ(title));
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    if (!Confirm(owner, NoPrinterQuestion())) return std::nullopt;
    const QString file = AskPdfFile(owner, title);
    if (file.isEmpty()) return std::nullopt;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Set only after both answers, so a cancel leaves the output format and file name untouched.
    printer.setOutputFileName(file);
    return PageRange{};
  }

  QPrintDialog dialog(&printer, owner);
  QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile;
  if (offerRange) options |= QAbstractPrintDialog::PrintPageRange;
  dialog.setOptions(options);
  if (offerRange) {
    dialog.setMinMax(1, kLastPrintablePage);
    dialog.setFromTo(1, 1);
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The from and to pages count only if the user chose a range; otherwise the default covers page
  // 1 to kLastPrintablePage.
  if (offerRange && printer.printRange() == QPrinter::PageRange) return PageRange{printer.fromPage(), printer.toPage()};
  return PageRange{};
}

}  // namespace kalvoro
