// The program kalvoro. It works on one encyclopedia folder (data_folders.h:
// its own folder, the one --folder names, or the reader's own) and the user's
// settings store; with no encyclopedia yet it starts on the welcome page.
#include <QApplication>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "render/markup_link_reader.h"
#include "store/link_counts.h"
#include "shell/about_window.h"
#include "shell/data_folders.h"
#include "shell/net/address_settings.h"
#include "shell/database_offer.h"
#include "shell/instance_key.h"
#include "shell/main_window.h"
#include "shell/sync/sync_commands.h"
#include "shell/messages.h"
#include "shell/program_arguments.h"
#include "shell/qt_language.h"
#include "search/attached_search_index.h"
#include "shell/search_index_window.h"
#include "shell/settings_store.h"
#include "shell/single_instance.h"
#include "shell/software_compositing.h"
#include "shell/welcome_window.h"
#include "text/error.h"
#include "version/program_version.h"

namespace {

using namespace kalvoro;

// A record the store could not write to disk is reported in an error box.
class FlushFailureBox : public FlushFailureReporter {
 public:
  void ReportFlushFailure(const std::string& message) override { ShowError(nullptr, message); }
};

// A later start finds the running one and asks it to come forward; the
// running one may still be starting, so the request is repeated for a while.
void ActivateRunningInstance(const SingleInstance& instance) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (instance.AskRunningToActivate()) return;
    QThread::msleep(150);
  }
}

// Qt WebEngine prints its start-up parameters as information lines. The rules set
// here would outweigh QT_LOGGING_RULES, so its rules are put after them: it
// still turns the lines on.
void QuietWebEngineStartup() {
  QString rules = "qt.webenginecontext.info=false";
  const QString asked = qEnvironmentVariable("QT_LOGGING_RULES");
  if (!asked.isEmpty()) rules += "\n" + QString(asked).replace(';', '\n');
  QLoggingCategory::setFilterRules(rules);
}

// The options that answer on the console and end the program: its exit
// status, or nothing when the program is to start.
std::optional<int> AnswerOnConsole(const ProgramArguments& arguments) {
  switch (arguments.action) {
    case ProgramArguments::Action::kHelp:
      std::fputs(ProgramUsage().c_str(), stdout);
      return 0;
    case ProgramArguments::Action::kVersion:
      std::printf("kalvoro %s\n", kProgramVersion);
      return 0;
    case ProgramArguments::Action::kWrong:
      std::fprintf(stderr, "kalvoro: %s\n\n%s", arguments.error.c_str(), ProgramUsage().c_str());
      return 2;
    case ProgramArguments::Action::kRun:
      break;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const ProgramArguments arguments = ReadProgramArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (const std::optional<int> status = AnswerOnConsole(arguments)) return *status;
  QuietWebEngineStartup();
  // The article view hands the page's text and headings to a screen reader
  // only when asked to on Linux.
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
    qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  int qtArgc = 1;  // Qt's own options are not read
  char* qtArgv[] = {argv[0], nullptr};
  QApplication app(qtArgc, qtArgv);
  app.setQuitOnLastWindowClosed(false);
  InstallQtRussian(app);

  ComposeInSoftwareWithoutGraphicsCard();
  SettingsStore store;
  store.Load();  // the addresses and the folder chosen before are stored values
  std::optional<std::string> kept;
  if (const std::optional<QString> stored = store.ReadProperty(kKeptFolderProperty)) kept = stored->toStdString();
  DataFolders folders = DataFolders::Choose(
      ReadFolderFacts(QCoreApplication::applicationDirPath().toStdString() + "/", arguments.folder, kept));
  try {
    PrepareDataFolders(folders);
  } catch (const Error& error) {
    ShowError(nullptr, error.what());
    return 1;
  }

  auto instance = std::make_unique<SingleInstance>(InstanceKey(folders.encyclopedia));
  if (!instance->Acquire()) {
    ActivateRunningInstance(*instance);
    return 0;
  }
  bool download = false;
  if (folders.AwaitsEncyclopedia()) {
    std::optional<FirstEncyclopedia> first;
    try {
      first = WelcomeReader(folders, store, AskForEncyclopediaFolder);
    } catch (const Error& error) {
      ShowError(nullptr, error.what());
      return 1;
    }
    if (!first) return 0;  // closed without a choice
    download = first->download;
    if (first->folders.encyclopedia != folders.encyclopedia) {
      folders = first->folders;
      instance = std::make_unique<SingleInstance>(InstanceKey(folders.encyclopedia));
      if (!instance->Acquire()) {
        ActivateRunningInstance(*instance);
        return 0;
      }
    }
  }

  const ProgramAddresses addresses = ReadAddresses(store);
  AboutWindow about(QString::fromStdString(folders.encyclopedia + "kalvoro.png"), addresses.site_address);
  about.ShowSplash();
  QApplication::processEvents();

  QApplication::setOverrideCursor(Qt::WaitCursor);
  FlushFailureBox flushFailures;
  const ProgramData data = OpenProgramData(&about, folders.encyclopedia, folders.cache, flushFailures);
  if (!data.data) return 1;  // without its database the program cannot work
  // Every article written from now on goes into the full-text index with it.
  std::unique_ptr<search::AttachedSearchIndex> searchIndex;
  try {
    searchIndex = std::make_unique<search::AttachedSearchIndex>(*data.data);
    // And the counts of the links to each title, which rank the titles found.
    LinkCounts::Follow(data.data->GetStore(), MarkupLinks());
  } catch (const std::exception& error) {
    QApplication::restoreOverrideCursor();
    ShowError(nullptr, error.what());
    return 1;  // nothing may be written that the index would not follow
  }
  if (!MakeTitleIndexesWithProgress(data.data->GetStore())) return 1;
  MainWindow window(*data.data, store, about, addresses, folders.programs, folders.Place());
  QApplication::restoreOverrideCursor();

  QObject::connect(instance.get(), &SingleInstance::Activate, &window, [&window] {
    window.showNormal();
    window.raise();
    window.activateWindow();
  });
  QObject::connect(&window, &MainWindow::Closed, &app, &QApplication::quit);
  window.show();
  std::unique_ptr<SearchIndexBuildView> searchIndexBuild;
  try {
    searchIndexBuild = std::make_unique<SearchIndexBuildView>(*searchIndex, *window.Search());
  } catch (const Error& error) {
    ShowError(&window, error.what());  // the search works on what the index covers
  }
  // A new empty database is filled by the synchronization window; its run
  // makes the indexes once when it ends.
  if (data.new_database || download)
    QTimer::singleShot(0, &window, [&window] { window.Sync()->OpenSyncWindow(); });
  return app.exec();
}
