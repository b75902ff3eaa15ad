/*
 * Adds one choice to the shared export dialog, whether the intermediate text file is kept, and
 * passes it to the exporter together with the dialog itself.
 */
#include "shell/export/lexicon_export_window.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "text/cp1251_literal.h"

namespace kalvoro {

using namespace literals;

LexiconExportWindow::LexiconExportWindow(ProgramFolder& data, RenderSettings settings, std::string programs_folder,
                                         QWidget* parent)
    : ExportDialog(parent, std::string("Экспорт в vq"_cp),
                   std::string("Экспорт в формат популярного словаря Tolkar (для КПК)."_cp)),
      export_(data, std::move(settings), std::move(programs_folder)) {
  keep_text_box_ = new QCheckBox(WidgetText("После экспорта не удалять промежуточный текстовый файл"_cp), this);
  keep_text_box_->setObjectName("cbKeepText");
  Controls()->addWidget(keep_text_box_);
}

// The box is read only when the export starts, so the choice counts as it stands then; unticked,
// the initial state, passes false.
ExportResult LexiconExportWindow::RunExport() { return export_.Run(*this, keep_text_box_->isChecked()); }

}  // namespace kalvoro
