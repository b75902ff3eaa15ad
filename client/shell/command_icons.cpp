#include "shell/command_icons.h"

#include <QFile>

namespace kalvoro {

QIcon CommandIcon(const char* name) {
  QIcon builtIn;
  for (const int size : {24, 48}) {
    const QString file = QString(":/icons/%1x%1/%2.png").arg(size).arg(name);
    if (QFile::exists(file)) builtIn.addFile(file, QSize(size, size));
  }
  return QIcon::fromTheme(name, builtIn);
}

}  // namespace kalvoro
