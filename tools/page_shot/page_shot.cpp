// page-shot URL OUT.png [WIDTH HEIGHT]
// Loads the address in a Qt WebEngine view of the given size (1024×768 unless
// told), waits until the page and its pictures are drawn, and saves the view
// as a PNG. Runs offscreen: QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: page-shot URL OUT.png [WIDTH HEIGHT]\n");
    return 2;
  }
  QApplication app(argc, argv);
  QWebEngineView view;
  view.resize(argc == 5 ? std::atoi(argv[3]) : 1024, argc == 5 ? std::atoi(argv[4]) : 768);
  const QString out = QString::fromLocal8Bit(argv[2]);
  int status = 1;
  QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool ok) {
    if (!ok) {
      std::fprintf(stderr, "page-shot: %s did not load\n", argv[1]);
      app.exit(1);
      return;
    }
    // The first frames are drawn after the load ends.
    QTimer::singleShot(1500, [&] {
      status = view.grab().save(out, "PNG") ? 0 : 1;
      if (status != 0) std::fprintf(stderr, "page-shot: cannot write %s\n", argv[2]);
      app.exit(status);
    });
  });
  QTimer::singleShot(30000, [&] {
    std::fprintf(stderr, "page-shot: %s took too long\n", argv[1]);
    app.exit(1);
  });
  view.show();
  view.load(QUrl::fromUserInput(QString::fromLocal8Bit(argv[1])));
  return app.exec();
}
