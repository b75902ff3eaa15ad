// The window of the ZIM export ("Экспорт в формат ZIM"): where to save the
// archive, then the export with its progress and cancel.
#pragma once

#include "shell/export/export_dialog.h"
#include "render/render_settings.h"

class QLineEdit;

namespace kalvoro {

class ProgramFolder;

class ZimExportWindow : public ExportDialog {
  Q_OBJECT

 public:
  // `programs_folder`: where kalvoro-tool lies, beside the running program.
  ZimExportWindow(ProgramFolder& data, RenderSettings settings, std::string programs_folder,
                  QWidget* parent = nullptr);

 protected:
  ExportResult RunExport() override;

 private slots:
  // Asks where to save the archive.
  void ChooseFile();

 private:
  std::string encyclopedia_folder_;
  std::string programs_folder_;
  RenderSettings settings_;
  QLineEdit* file_field_;
};

}  // namespace kalvoro
