// The thin animated strip along the bottom of the synchronization window,
// shown while the window is busy: a band running from blue to lime.
#pragma once

#include <QTimer>
#include <QWidget>

namespace kalvoro {

class BusyStrip : public QWidget {
 public:
  explicit BusyStrip(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QTimer timer_;
  int phase_ = 0;
};

}  // namespace kalvoro
