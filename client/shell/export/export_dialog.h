// What the two export windows share: the progress text in a sunken box, the
// progress bar, the "OK" and "Отмена" buttons and the way an export runs from
// "OK". The window is the export's progress display and cancel flag.
#pragma once

#include <QDialog>
#include <QString>
#include <string>

#include "export/export_progress.h"
#include "export/export_result.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace kalvoro {

// A cp1251 text for a widget.
QString WidgetText(std::string_view cp1251);

class ExportDialog : public QDialog, protected ExportProgress {
  Q_OBJECT

 public:
  // "Отмена" and Escape close the window; during an export they also stop it
  // after the current article.
  void reject() override;

 protected:
  // `caption` and `text` are cp1251.
  ExportDialog(QWidget* parent, const std::string& caption, const std::string& text);
  // The window's own controls go here, between the progress bar and the
  // buttons.
  QVBoxLayout* Controls() { return controls_; }
  // Runs the export; the window shows its result.
  virtual ExportResult RunExport() = 0;

  void SetMaximum(int64_t maximum) override;
  void SetPosition(int64_t position) override;
  void ShowText(const std::string& text) override;
  void ProcessEvents() override;
  bool CancelRequested() const override { return cancel_requested_; }

 private slots:
  void StartExport();

 private:
  QVBoxLayout* controls_;
  QLabel* progress_text_;
  QProgressBar* progress_bar_;
  QPushButton* ok_button_;
  bool cancel_requested_ = false;
  int64_t maximum_ = 0;
};

}  // namespace kalvoro
