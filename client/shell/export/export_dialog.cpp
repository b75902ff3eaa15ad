/*
 * Builds the window shared by the exports and runs the export inside the click on "OK".
 * StartExport calls the derived class's RunExport, which reports back through SetMaximum,
 * SetPosition and ShowText. The export shares the window's thread, so ProcessEvents is what
 * repaints the window and lets a click on "Отмена" set the flag that CancelRequested returns.
 */
#include "shell/export/export_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "shell/messages.h"
#include "shell/path_text.h"

namespace kalvoro {

using namespace literals;

namespace {

// The bar holds ints; a larger maximum (the bytes of a big file) is scaled.
// An empty range would make the bar a busy indicator, so it is at least 1.
int BarValue(int64_t value, int64_t maximum) {
  if (maximum <= 0) return value <= 0 ? 0 : 1;
  constexpr int64_t kLimit = std::numeric_limits<int>::max();
  if (maximum <= kLimit) return static_cast<int>(value);
  // With a maximum of 3000000000 the divisor is 1 + 1 = 2, so the bar runs to 1500000000.
  return static_cast<int>(value / (maximum / kLimit + 1));
}

}  // namespace

QString WidgetText(std::string_view cp1251) { return QString::fromStdString(Cp1251ToUtf8(cp1251)); }

ExportDialog::ExportDialog(QWidget* parent, const std::string& caption, const std::string& text)
    : QDialog(parent) {
  setWindowTitle(WidgetText(caption));
  auto* layout = new QVBoxLayout(this);
  auto* textLabel = new QLabel(PathsWrapAtSlashes(WidgetText(text)), this);
  textLabel->setObjectName("lblText");
  textLabel->setWordWrap(true);
  layout->addWidget(textLabel);
  progress_text_ = new QLabel(this);
  progress_text_->setObjectName("lblProgress");
  progress_text_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  progress_text_->setStyleSheet("color: navy");
  // The window takes its size from the layout, so this minimum keeps it from changing width with
  // each short progress text.
  progress_text_->setMinimumWidth(progress_text_->fontMetrics().horizontalAdvance(QString(48, 'W')));
  layout->addWidget(progress_text_);
  progress_bar_ = new QProgressBar(this);
  progress_bar_->setObjectName("ProgressBar");
  progress_bar_->setRange(0, 1);
  progress_bar_->setValue(0);
  progress_bar_->setTextVisible(false);
  layout->addWidget(progress_bar_);
  controls_ = new QVBoxLayout;
  layout->addLayout(controls_);

  auto* buttons = new QDialogButtonBox(this);
  ok_button_ = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  ok_button_->setObjectName("bOk");
  ok_button_->setDefault(true);
  QPushButton* cancelButton = buttons->addButton(WidgetText("Отмена"_cp), QDialogButtonBox::RejectRole);
  cancelButton->setObjectName("bCancel");
  cancelButton->setAutoDefault(false);
  layout->addWidget(buttons);
  // The window follows its contents, including the controls that a derived class adds later.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(ok_button_, &QPushButton::clicked, this, &ExportDialog::StartExport);
  connect(cancelButton, &QPushButton::clicked, this, &ExportDialog::reject);
  ok_button_->setFocus();
}

void ExportDialog::reject() {
  // Set before closing, so that a running export finds it at its next check of CancelRequested.
  cancel_requested_ = true;
  QDialog::reject();
}

void ExportDialog::StartExport() {
  cancel_requested_ = false;
  // Events are processed during the export, and a second click on "OK" would start another one
  // inside it.
  ok_button_->setEnabled(false);
  const ExportResult result = RunExport();
  switch (result.outcome) {
    case ExportOutcome::kFinished:
      ShowInformation(this, result.message);
      accept();
      break;
    case ExportOutcome::kCancelled:
      QDialog::reject();
      break;
    case ExportOutcome::kFailed:
      // The window stays open with "OK" disabled; "Отмена" closes it.
      ShowError(this, result.message);
      break;
  }
}

void ExportDialog::SetMaximum(int64_t maximum) {
  maximum_ = maximum;
  progress_bar_->setRange(0, std::max(1, BarValue(maximum, maximum)));
}

// Scaled by the last SetMaximum, which therefore has to come first.
void ExportDialog::SetPosition(int64_t position) { progress_bar_->setValue(BarValue(position, maximum_)); }

void ExportDialog::ShowText(const std::string& text) { progress_text_->setText(WidgetText(text)); }

void ExportDialog::ProcessEvents() { QApplication::processEvents(); }

}  // namespace kalvoro
