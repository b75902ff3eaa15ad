// Widget tests run on the offscreen platform with a real article view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>

// Under AddressSanitizer: Qt WebEngine's own Chromium code frees some objects
// with a sized delete that does not match their allocation, which the
// sanitizer would report when a page is closed. Our code is still checked.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
