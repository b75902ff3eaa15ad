/*
 * The HTML export window: it names the target folder in its text and centres itself when shown.
 */
#include "db2html_form.h"

#include <QScreen>

#include "cp1251.h"
#include "cp1251_literal.h"

namespace kalvoro {

using namespace literals;

namespace {

std::string WindowText(const HtmlExport& exporter) {
  return std::string("Содержимое энциклопедии будет записано в виде набора HTML файлов в папку"_cp) + " " +
         Utf8ToCp1251Lossy(exporter.ExportFolder());
}

}  // namespace

TfrmDB2HTML::TfrmDB2HTML(TData& data, RenderSettings settings, QWidget* parent)
    : ExportDialog(parent, std::string("Экспорт в HTML"_cp), WindowText(HtmlExport(data, settings))),
      export_(data, std::move(settings)) {}

void TfrmDB2HTML::showEvent(QShowEvent* event) {
  ExportDialog::showEvent(event);
  if (const QScreen* shown = screen()) move(shown->availableGeometry().center() - rect().center());
}

}  // namespace kalvoro
