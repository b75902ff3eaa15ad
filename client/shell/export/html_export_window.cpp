/*
 * Supplies the shared export dialog with the title and target folder of the HTML export, and
 * centres the window whenever it is shown.
 */
#include "shell/export/html_export_window.h"

#include <QScreen>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"

namespace kalvoro {

using namespace literals;

namespace {

std::string WindowText(const HtmlExport& exporter) {
  return std::string("Содержимое энциклопедии будет записано в виде набора HTML файлов в папку"_cp) + " " +
         Utf8ToCp1251Lossy(exporter.ExportFolder());
}

}  // namespace

// The base is built before export_, so the settings are still whole when the temporary exporter
// reads them for the folder name.
HtmlExportWindow::HtmlExportWindow(ProgramFolder& data, RenderSettings settings, QWidget* parent)
    : ExportDialog(parent, std::string("Экспорт в HTML"_cp), WindowText(HtmlExport(data, settings))),
      export_(data, std::move(settings)) {}

void HtmlExportWindow::showEvent(QShowEvent* event) {
  ExportDialog::showEvent(event);
  if (const QScreen* shown = screen()) move(shown->availableGeometry().center() - rect().center());
}

}  // namespace kalvoro
