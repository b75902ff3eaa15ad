// Answers every message box that appears while it lives with its default
// button and keeps the boxes' texts (UTF-8), so that a test can drive a window
// whose handler shows boxes.
#pragma once

#include <QStringList>
#include <QTimer>

namespace kalvoro {

class BoxWatcher {
 public:
  BoxWatcher();
  const QStringList& Texts() const { return texts_; }

 private:
  QTimer timer_;
  QStringList texts_;
};

}  // namespace kalvoro
