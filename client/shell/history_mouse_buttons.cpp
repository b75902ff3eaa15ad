#include "shell/history_mouse_buttons.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace kalvoro {

HistoryMouseButtons::HistoryMouseButtons(QWidget* window, QAction* back, QAction* forward)
    : QObject(window), window_(window), back_(back), forward_(forward) {
  qApp->installEventFilter(this);
}

bool HistoryMouseButtons::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
    return false;
  const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
  if (button != Qt::BackButton && button != Qt::ForwardButton) return false;
  const auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != window_) return false;
  // The press runs the command; its release and double click are taken too,
  // so that no widget acts on the button by itself.
  if (type == QEvent::MouseButtonPress) (button == Qt::BackButton ? back_ : forward_)->trigger();
  return true;
}

}  // namespace kalvoro
