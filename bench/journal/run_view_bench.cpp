// How long "Что нового" takes to show a run of many changes (its rows read
// from the journal and laid out in the window's tree), offscreen.
//
//   run_view_bench [CHANGES]
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <string>

#include "shell/journal/whats_new_window.h"
#include "store/change_journal.h"
#include "store/program_folder.h"
#include "store/store.h"
#include "testing/test_encyclopedia.h"

// Stores CHANGES small articles (10,000 unless told) in a test encyclopedia, records each as a
// change of one journal run, closes the run, and times the window that lists it. Filling comes
// wholly before the clock starts, so only the reading and showing count.
int main(int argc, char** argv) {
  using namespace kalvoro;
  using Clock = std::chrono::steady_clock;
  // Qt reads the platform when QApplication is constructed, so this must come first. A platform
  // already set in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int changes = argc > 1 ? std::stoi(argv[1]) : 10000;
  testing::TestEncyclopedia encyclopedia;
  Store& store = encyclopedia.Data().GetStore();
  ChangeJournal journal(store);
  const int64_t run = journal.BeginRun(RunKind::kSync, false);
  {
    WriteTransaction transaction(store);
    for (int id = 1; id <= changes; ++id) {
      Article article;
      article.id = id;
      article.version = id;
      article.title = "ARTICLE " + std::to_string(id);
      article.time = "2024-01-01 10:00";
      article.prefix_type = 0;
      article.text = "Text of the article " + std::to_string(id);
      store.Upsert(article);
      journal.Record(run, std::nullopt, article);
    }
    transaction.Commit();
  }
  journal.EndRun(run, RunEnd::kCompleted, "", std::nullopt);
  // The constructor is inside the timed part, and so is the event pass below: show() alone leaves
  // layout and painting events queued.
  const auto start = Clock::now();
  WhatsNewWindow window(encyclopedia.Data(), {});
  window.show();
  app.processEvents();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::printf("\"Что нового\" with a run of %d changes: shown in %.0f ms\n", changes, ms);
  return 0;
}
