// HtmlExportWindow: the window of the HTML export ("Экспорт в HTML").
#pragma once

#include "export_dialog.h"
#include "html_export.h"

namespace kalvoro {

class HtmlExportWindow : public ExportDialog {
  Q_OBJECT

 public:
  HtmlExportWindow(TData& data, RenderSettings settings, QWidget* parent = nullptr);

 protected:
  ExportOutcome RunExport() override { return export_.Run(*this); }
  // Centred on the screen.
  void showEvent(QShowEvent* event) override;

 private:
  HtmlExport export_;
};

}  // namespace kalvoro
