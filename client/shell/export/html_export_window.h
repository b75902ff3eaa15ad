// HtmlExportWindow: the window of the HTML export ("Экспорт в HTML").
#pragma once

#include "shell/export/export_dialog.h"
#include "export/html_export.h"

namespace kalvoro {

class HtmlExportWindow : public ExportDialog {
  Q_OBJECT

 public:
  HtmlExportWindow(ProgramFolder& data, RenderSettings settings, QWidget* parent = nullptr);

 protected:
  ExportResult RunExport() override { return export_.Run(*this); }
  // Centred on the screen.
  void showEvent(QShowEvent* event) override;

 private:
  HtmlExport export_;
};

}  // namespace kalvoro
