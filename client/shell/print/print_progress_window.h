// The small status window shown while pages are prepared or printed.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kalvoro {

class PrintProgressWindow : public QDialog {
  Q_OBJECT

 public:
  explicit PrintProgressWindow(QWidget* parent);

  // Step callback of a preparation or print: page 0 while the page is being
  // laid out, else the page at hand. False once the user has cancelled, so a
  // cancel takes effect at the next step.
  bool Step(int page);
  bool Cancelled() const { return cancelled_; }

 protected:
  // Escape and the window's close button cancel as "Отмена" does.
  void reject() override;

 private:
  void Cancel();

  QLabel* StatusLabel;
  QPushButton* CancelButton;
  bool cancelled_ = false;
};

}  // namespace kalvoro
