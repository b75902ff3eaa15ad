// Speed of the desktop program on a program folder (a generated encyclopedia
// of 200,000 articles), each figure beside the same work done by a bare Qt
// peer in the same run:
//   start to first page   the program's start-up (splash not waited for) in a
//                         fresh process, until the start page is loaded;
//                         peer: a fresh process showing the same page file
//                         in a bare QWebEngineView
//   open, not cached      OpenArticle until the view reports the page loaded;
//   open, cached          peer: a bare QWebEngineView loading the same file
//   search keystroke      one typed letter in the word list, with repaint;
//                         peer: QTableView's own keyboard search over a
//                         QStringListModel of the same titles
//   word list filled      the same start until the word list (read beside
//                         the first page) is in
//   memory                resident memory of the started program once its
//                         first page is loaded and its word list is in;
//                         peer: the bare view's process showing the page
//
// Usage: shell_bench PROGRAM_FOLDER
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <memory>
#include <vector>

#include "shell/about_window.h"
#include "shell/addresses.h"
#include "shell/article_view.h"
#include "store/program_folder.h"
#include "shell/first_page.h"
#include "shell/main_window.h"
#include "shell/page_file.h"
#include "shell/qt_text.h"
#include "shell/settings_store.h"
#include "shell/word_list_model.h"
#include "shell/word_list_view.h"

namespace {

using namespace kalvoro;

class QuietFlush : public FlushFailureReporter {
 public:
  void ReportFlushFailure(const std::string& message) override { std::fprintf(stderr, "%s\n", message.c_str()); }
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

bool WaitLoaded(QWebEngineView* view, const std::function<void()>& action) {
  QSignalSpy spy(view, &QWebEngineView::loadFinished);
  action();
  return spy.count() > 0 || spy.wait(30000);
}

// --- child processes of the start-up figure ---

// Resident memory of this process in MiB (VmRSS of /proc/self/status).
double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// The folder of the bench's program file, where the build puts the programs the exports run.
std::string ProgramsFolder() { return QCoreApplication::applicationDirPath().toStdString() + "/"; }

// The lines a child prints: "loaded" when its page is loaded, then "memory"
// and its memory once everything it reads at start is in.
void ReportLoaded() {
  std::printf("loaded\n");
  std::fflush(stdout);
}

void ReportMemory() {
  std::printf("memory %.1f\n", ResidentMegabytes());
  std::fflush(stdout);
}

int RunProgramStartup(const std::string& folder, const QString& iniPath) {
  const ProgramAddresses addresses;
  AboutWindow about(QString::fromStdString(folder + "kalvoro.png"), addresses.site_address);
  about.ShowSplash();
  QuietFlush flush;
  ProgramFolder data(folder, flush);
  SettingsStore store(iniPath);
  auto window = std::make_unique<MainWindow>(data, store, about, addresses, ProgramsFolder());
  QSignalSpy spy(window->Viewer(), &QWebEngineView::loadFinished);
  window->show();
  if (spy.count() == 0 && !spy.wait(30000)) return 1;
  ReportLoaded();
  window->WordList()->TakeBackgroundRead();
  ReportMemory();
  return 0;
}

int RunPeerStartup(const QString& pagePath) {
  QWebEngineView view;
  view.resize(928, 588);
  QSignalSpy spy(&view, &QWebEngineView::loadFinished);
  view.load(QUrl::fromLocalFile(pagePath));
  view.show();
  if (!spy.wait(30000)) return 1;
  ReportLoaded();
  ReportMemory();
  return 0;
}

struct ChildFigures {
  double milliseconds = 0;      // from starting the child until it reports its page loaded
  double all_milliseconds = 0;  // until it reports its memory, everything read
  double megabytes = 0;         // its resident memory then
};

ChildFigures TimeChild(const QStringList& arguments) {
  QProcess child;
  QElapsedTimer timer;
  timer.start();
  child.start(QCoreApplication::applicationFilePath(), arguments);
  QByteArray output;
  while (!output.contains("loaded\n") && child.waitForReadyRead(60000)) output += child.readAll();
  ChildFigures figures{static_cast<double>(timer.nsecsElapsed()) / 1e6, 0};
  while (!output.endsWith('\n') || !output.contains("memory ")) {
    if (!child.waitForReadyRead(60000)) break;
    output += child.readAll();
  }
  figures.all_milliseconds = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  const qsizetype memory = output.indexOf("memory ");
  if (memory >= 0) figures.megabytes = output.mid(memory + 7).trimmed().toDouble();
  child.waitForFinished(30000);
  return figures;
}

// --- figures ---

void Report(const char* what, double ours, double peer, double limit) {
  std::printf("%-26s %8.1f ms   peer %8.1f ms   ratio %5.2f   limit %6.0f ms  %s\n", what, ours, peer, ours / peer,
              limit, ours <= limit ? "ok" : "OVER");
}

void TypeLetter(QWidget* widget, QChar letter) {
  QKeyEvent press(QEvent::KeyPress, letter.toUpper().unicode(), Qt::NoModifier, QString(letter));
  QApplication::sendEvent(widget, &press);
}

int RunBench(const std::string& folder) {
  QTemporaryDir settings;
  const QString ini = settings.filePath("kalvoro.ini");

  // Start-up, in fresh processes; the first runs warm the file cache.
  const std::string startPage = folder + "Cache/" + Cp1251ToUtf8(StartPageTitle) + ".html";
  std::vector<double> ours, oursAll, peer, oursMemory, peerMemory;
  for (int run = 0; run < 4; ++run) {
    const ChildFigures program = TimeChild({"--startup", QString::fromStdString(folder), ini});
    const ChildFigures bare = TimeChild({"--peer-startup", QString::fromStdString(startPage)});
    if (run == 0) continue;
    ours.push_back(program.milliseconds);
    oursAll.push_back(program.all_milliseconds);
    peer.push_back(bare.milliseconds);
    oursMemory.push_back(program.megabytes);
    peerMemory.push_back(bare.megabytes);
  }
  Report("start to first page", Median(ours), Median(peer), 1500);
  std::printf("%-26s %8.1f ms\n", "start to word list filled", Median(oursAll));
  std::printf("%-26s %8.1f MB   peer %8.1f MB   ratio %5.2f   limit %6.0f MB  %s\n", "memory, word list loaded",
              Median(oursMemory), Median(peerMemory), Median(oursMemory) / Median(peerMemory), 400.0,
              Median(oursMemory) <= 400 ? "ok" : "OVER");

  QuietFlush flush;
  ProgramFolder data(folder, flush);
  SettingsStore store(ini);
  AboutWindow about(QString::fromStdString(folder + "kalvoro.png"), kDefaultSiteAddress);
  MainWindow window(data, store, about, ProgramAddresses{}, ProgramsFolder());
  WaitLoaded(window.Viewer(), [&] { window.show(); });
  window.WordList()->TakeBackgroundRead();
  QWebEngineView bare;
  bare.resize(window.Viewer()->size());
  bare.show();

  WordListModel* model = window.WordList();
  const int rows = model->rowCount();
  std::vector<std::string> titles;
  for (int i = 1; i <= 30; ++i) titles.push_back(model->Title(static_cast<int>(static_cast<long>(rows) * i / 31)));
  for (const auto& title : titles) std::filesystem::remove(PageFilePath(data.CacheFolder(), title));

  std::vector<double> uncached, cached, peerOpen;
  QElapsedTimer timer;
  for (const auto& title : titles) {
    timer.start();
    WaitLoaded(window.Viewer(), [&] { window.OpenArticle(title); });
    uncached.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  for (const auto& title : titles) {
    timer.start();
    WaitLoaded(window.Viewer(), [&] { window.OpenArticle(title); });
    cached.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    const QUrl file = QUrl::fromLocalFile(QString::fromStdString(PageFilePath(data.CacheFolder(), title).string()));
    timer.start();
    WaitLoaded(&bare, [&] { bare.load(file); });
    peerOpen.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  Report("open, not cached (median)", Median(uncached), Median(peerOpen), 150);
  Report("open, not cached (max)", *std::max_element(uncached.begin(), uncached.end()), Median(peerOpen), 150);
  Report("open, cached (median)", Median(cached), Median(peerOpen), 100);
  Report("open, cached (max)", *std::max_element(cached.begin(), cached.end()), Median(peerOpen), 100);

  // Incremental search: the first three letters of titles spread over the list.
  QStringList allTitles;
  allTitles.reserve(rows);
  for (int row = 0; row < rows; ++row) allTitles.push_back(ToQ(model->Title(row)));
  QStringListModel peerModel(allTitles);
  QTableView peerView;
  peerView.setModel(&peerModel);
  peerView.resize(357, 500);
  peerView.show();
  WordListView* grid = window.TitleList();
  grid->setFocus();
  std::vector<double> ourKeys, peerKeys;
  for (const auto& title : titles) {
    const QString word = ToQ(title).left(3).toLower();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(grid, &escape);
    peerView.keyboardSearch({});
    QTest::qWait(kalvoro::WordListView::kSearchPauseMs / 100);
    for (const QChar letter : word) {
      timer.start();
      TypeLetter(grid, letter);
      grid->viewport()->repaint();
      ourKeys.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
      timer.start();
      TypeLetter(&peerView, letter);
      peerView.viewport()->repaint();
      peerKeys.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
  }
  Report("search keystroke (median)", Median(ourKeys), Median(peerKeys), 16);
  Report("search keystroke (max)", *std::max_element(ourKeys.begin(), ourKeys.end()),
         *std::max_element(peerKeys.begin(), peerKeys.end()), 16);
  std::printf("(%d titles in the word list)\n", rows);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 4 && args[1] == "--startup") return RunProgramStartup(args[2].toStdString(), args[3]);
  if (args.size() == 3 && args[1] == "--peer-startup") return RunPeerStartup(args[2]);
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: shell_bench PROGRAM_FOLDER (ending with /)\n");
    return 2;
  }
  std::string folder = args[1].toStdString();
  if (!folder.ends_with('/')) folder += '/';
  return RunBench(folder);
}
