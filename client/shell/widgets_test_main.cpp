// Widget tests on the offscreen platform, with Qt's texts in Russian as the program has them.
#include <gtest/gtest.h>

#include <QApplication>

#include "shell/qt_language.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  kalvoro::InstallQtRussian(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
