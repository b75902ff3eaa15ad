/*
 * Builds an application-modal dialog of fixed size that a running job drives by calling Step. Step
 * pumps the event queue, so a press of the button or a reject reaches Cancel inside that call, and
 * the same call then returns false. The flag is never cleared, so one window serves one job.
 */
#include "shell/print/print_progress_window.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "text/cp1251_literal.h"
#include "shell/qt_text.h"

namespace kalvoro {

using namespace kalvoro::literals;

PrintProgressWindow::PrintProgressWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("PrintProgressWindow");
  setWindowTitle(ToQ("Подготовка"_cp));
  setWindowModality(Qt::ApplicationModal);
  StatusLabel = new QLabel(this);
  StatusLabel->setObjectName("StatusLabel");
  StatusLabel->setAlignment(Qt::AlignCenter);
  StatusLabel->setMinimumWidth(200);
  CancelButton = new QPushButton(ToQ("Отмена"_cp), this);
  CancelButton->setObjectName("CancelButton");
  connect(CancelButton, &QPushButton::clicked, this, &PrintProgressWindow::Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(StatusLabel);
  layout->addWidget(CancelButton, 0, Qt::AlignHCenter);
  // The label is still empty here, so its minimum width of 200 is what leaves room for later
  // texts.
  setFixedSize(sizeHint());
}

bool PrintProgressWindow::Step(int page) {
  // Lets a click on "Отмена" through before deciding.
  QApplication::processEvents();
  if (cancelled_) return false;
  StatusLabel->setText(page == 0 ? ToQ("Форматирование"_cp)
                                 : ToQ("Страница "_cp) + QString::number(page));
  // Paints at once, since the caller goes back to work and a queued paint would wait for the next
  // Step.
  StatusLabel->repaint();
  return true;
}

// QDialog::reject is not called, so the window stays visible until its owner hides or destroys it.
void PrintProgressWindow::reject() { Cancel(); }

void PrintProgressWindow::Cancel() {
  cancelled_ = true;
  CancelButton->setEnabled(false);
}

}  // namespace kalvoro
