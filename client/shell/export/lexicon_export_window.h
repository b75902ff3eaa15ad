// LexiconExportWindow: the window of the lexicon export ("Экспорт в vq").
#pragma once

#include "shell/export/export_dialog.h"
#include "export/vq_export.h"

class QCheckBox;

namespace kalvoro {

class LexiconExportWindow : public ExportDialog {
  Q_OBJECT

 public:
  // `programs_folder`: where the packer lies, beside the running program.
  LexiconExportWindow(ProgramFolder& data, RenderSettings settings, std::string programs_folder,
                      QWidget* parent = nullptr);

 protected:
  ExportResult RunExport() override;

 private:
  VqExport export_;
  QCheckBox* keep_text_box_;
};

}  // namespace kalvoro
