// The mouse's back and forward buttons anywhere in a window run the window's
// Back and Forward commands; the article view's own history is never used.
#pragma once

#include <QObject>

class QAction;
class QWidget;

namespace kalvoro {

class HistoryMouseButtons : public QObject {
 public:
  // Watches every event of the application for the window's widgets.
  HistoryMouseButtons(QWidget* window, QAction* back, QAction* forward);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  QAction* back_;
  QAction* forward_;
};

}  // namespace kalvoro
