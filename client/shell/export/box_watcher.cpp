/*
 * A timer polls for the active message box from within its own event loop, keeps its text and then
 * accepts it.
 */
#include "shell/export/box_watcher.h"

#include <QApplication>
#include <QMessageBox>

#include "shell/path_text.h"

namespace kalvoro {

BoxWatcher::BoxWatcher() {
  timer_.setInterval(10);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      texts_.append(WithoutPathMarks(box->text()));
      box->accept();
    }
  });
  timer_.start();
}

}  // namespace kalvoro
