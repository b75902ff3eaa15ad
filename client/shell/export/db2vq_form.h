// TfrmDb2vq: the window of the lexicon export ("Экспорт в vq").
#pragma once

#include "export_dialog.h"
#include "vq_export.h"

class QCheckBox;

namespace kalvoro {

class TfrmDb2vq : public ExportDialog {
  Q_OBJECT

 public:
  TfrmDb2vq(TData& data, RenderSettings settings, QWidget* parent = nullptr);

 protected:
  ExportOutcome RunExport() override;

 private:
  VqExport export_;
  QCheckBox* cbKeepText_;
};

}  // namespace kalvoro
