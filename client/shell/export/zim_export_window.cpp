/*
 * Lets the user type or pick the archive's file name, then runs the export to it. ChooseFile only
 * changes the text of the field; RunExport reads that text when the export starts, so typed and
 * chosen paths take the same way.
 */
#include "shell/export/zim_export_window.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "text/cp1251_literal.h"
#include "store/program_folder.h"
#include "export/zim_export_process.h"

namespace kalvoro {

using namespace literals;

ZimExportWindow::ZimExportWindow(ProgramFolder& data, RenderSettings settings, std::string programs_folder,
                                 QWidget* parent)
    : ExportDialog(parent, std::string("Экспорт в формат ZIM"_cp),
                   std::string("Энциклопедия будет записана в один файл формата ZIM: его открывают программы "
                               "Kiwix на телефонах, планшетах и компьютерах, с поиском по заголовкам и тексту."_cp)),
      encyclopedia_folder_(data.AppFolder()),
      programs_folder_(std::move(programs_folder)),
      settings_(std::move(settings)) {
  auto* row = new QHBoxLayout;
  // The name is appended without a separator, so the folder must already end in one for the file
  // to lie inside it.
  file_field_ = new QLineEdit(QString::fromStdString(encyclopedia_folder_ + "kalvoro.zim"), this);
  file_field_->setObjectName("edFile");
  row->addWidget(file_field_);
  auto* chooseButton = new QPushButton(WidgetText("Обзор..."_cp), this);
  chooseButton->setObjectName("bChoose");
  // Otherwise Enter in the file field could press this button, since push buttons in a dialog are
  // auto-default.
  chooseButton->setAutoDefault(false);
  row->addWidget(chooseButton);
  Controls()->addLayout(row);
  connect(chooseButton, &QPushButton::clicked, this, &ZimExportWindow::ChooseFile);
}

void ZimExportWindow::ChooseFile() {
  const QString file = QFileDialog::getSaveFileName(this, WidgetText("Сохранить файл ZIM"_cp), file_field_->text(),
                                                    WidgetText("Файлы ZIM (*.zim)"_cp));
  // A cancelled file dialog returns an empty string; the earlier path then stays.
  if (!file.isEmpty()) file_field_->setText(file);
}

ExportResult ZimExportWindow::RunExport() {
  const std::string file = file_field_->text().trimmed().toStdString();
  // A field of nothing but spaces ends here too, before it is disabled, so a path can still be
  // entered.
  if (file.empty())
    return {ExportOutcome::kFailed, 0, std::string("Укажите файл, в который записать энциклопедию."_cp)};
  file_field_->setEnabled(false);
  ZimExportProcess exporter(programs_folder_, encyclopedia_folder_, settings_.site_address, file);
  return exporter.Run(*this);
}

}  // namespace kalvoro
