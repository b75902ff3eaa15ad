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
#include "text/error.h"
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
  return static_cast<int>(value / (maximum / kLimit + 1));
}

}  // namespace

QString WidgetText(std::string_view cp1251) { return QString::fromStdString(Cp1251ToUtf8(cp1251)); }

ExportDialog::ExportDialog(QWidget* parent, const std::string& caption, const std::string& text)
    : QDialog(parent) {
  setWindowTitle(WidgetText(caption));
  auto* layout = new QVBoxLayout(this);
  auto* lblText = new QLabel(PathsWrapAtSlashes(WidgetText(text)), this);
  lblText->setObjectName("lblText");
  lblText->setWordWrap(true);
  layout->addWidget(lblText);
  lblProgress_ = new QLabel(this);
  lblProgress_->setObjectName("lblProgress");
  lblProgress_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lblProgress_->setStyleSheet("color: navy");
  lblProgress_->setMinimumWidth(lblProgress_->fontMetrics().horizontalAdvance(QString(48, 'W')));
  layout->addWidget(lblProgress_);
  progressBar_ = new QProgressBar(this);
  progressBar_->setObjectName("ProgressBar");
  progressBar_->setRange(0, 1);
  progressBar_->setValue(0);
  progressBar_->setTextVisible(false);
  layout->addWidget(progressBar_);
  controls_ = new QVBoxLayout;
  layout->addLayout(controls_);

  auto* buttons = new QDialogButtonBox(this);
  bOk_ = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  bOk_->setObjectName("bOk");
  bOk_->setDefault(true);
  QPushButton* bCancel = buttons->addButton(WidgetText("Отмена"_cp), QDialogButtonBox::RejectRole);
  bCancel->setObjectName("bCancel");
  bCancel->setAutoDefault(false);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(bOk_, &QPushButton::clicked, this, &ExportDialog::bOkClick);
  connect(bCancel, &QPushButton::clicked, this, &ExportDialog::reject);
  bOk_->setFocus();
}

void ExportDialog::reject() {
  cancelRequested_ = true;
  QDialog::reject();
}

void ExportDialog::bOkClick() {
  cancelRequested_ = false;
  bOk_->setEnabled(false);
  try {
    const ExportOutcome outcome = RunExport();
    if (outcome == ExportOutcome::kFinished) accept();
    else QDialog::reject();
  } catch (const Error& error) {
    // The window stays open with "OK" disabled; "Отмена" closes it.
    ShowError(this, error.what());
  }
}

void ExportDialog::SetMaximum(int64_t maximum) {
  maximum_ = maximum;
  progressBar_->setRange(0, std::max(1, BarValue(maximum, maximum)));
}

void ExportDialog::SetPosition(int64_t position) { progressBar_->setValue(BarValue(position, maximum_)); }

void ExportDialog::ShowText(const std::string& text) { lblProgress_->setText(WidgetText(text)); }

void ExportDialog::ProcessEvents() { QApplication::processEvents(); }

void ExportDialog::Inform(const std::string& message) {
  ShowInformation(this, message);
}

}  // namespace kalvoro
