// kalvoro-tool sync DIR --site URL [--texts full|new|none] [--pictures all|reduced|none] [--new-database] [--quiet]
// A whole synchronization run without a window: the log lines go to standard
// output; Ctrl+C aborts like the window's abort button, the full-text build
// at the run's end included, and the next run resumes.
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "cli/command.h"
#include "cli/console.h"
#include "cli/index_build.h"
#include "store/program_folder.h"
#include "store/database_check.h"
#include "store/database_file.h"
#include "sync/file_sync_settings.h"
#include "text/integer_text.h"
#include "search/attached_search_index.h"
#include "search/search_index.h"
#include "sync/sync_engine.h"
#include "sync/sync_modes.h"
#include "render/markup_link_reader.h"
#include "store/link_counts.h"

namespace kalvoro::cli {
namespace {

std::atomic<bool> interrupt_requested{false};

void RequestInterrupt(int) {
  interrupt_requested = true;
  signal(SIGINT, SIG_DFL);  // a second Ctrl+C ends the program at once
}

// The window's display on a terminal: the log as lines, questions answered "no"
// (the modes are given on the command line).
class ConsoleDisplay : public SyncDisplay {
 public:
  ConsoleDisplay(TextMode texts, PictureMode pictures, ProgressStyle progress)
      : texts_(texts), pictures_(pictures), index_line_(stderr, progress) {}

  // A line after a build stopped partway starts below its progress line.
  void AddLogLine(const std::string& text) override {
    index_line_.End();
    std::printf("%s\n", ToConsole(text).c_str());
  }
  void ShowStatistics(const SyncStatistics&) override {}
  void ShowIndexProgress(int64_t done, int64_t total) override { index_line_.Show(done, total); }
  void ResetStatistics() override {}
  void SetBusy(bool) override {}
  void ShowLocalEdition(const std::string& text) override { local_ = text; }
  void ShowServerEdition(const std::string& text) override { server_ = text; }
  void ShowServerArticleCount(const std::string&) override {}
  void ShowServerPictureCount(const std::string&) override {}
  TextMode TextModeChoice() override { return texts_; }
  PictureMode PictureModeChoice() override { return pictures_; }
  bool AskYesNo(const std::string& question) override {
    std::printf("%s -> no\n", ToConsole(question).c_str());
    return false;
  }

  void PrintSummary(const SyncStatistics& counters) const {
    std::printf("added %d, changed %d, deleted %d, received %u bytes; local edition %s, server edition %s\n",
                counters.added, counters.edited, counters.deleted, counters.traffic, ToConsole(local_).c_str(),
                ToConsole(server_).c_str());
  }

 private:
  TextMode texts_;
  PictureMode pictures_;
  std::string local_ = "?", server_ = "?";
  IndexProgressLine index_line_;
};

// A run that a failed request stopped (the server unreachable, the connection
// lost, an error status): the log says why, and the next run resumes.
constexpr int kExitInterrupted = 3;

// 0 only for a completed run; 1 for an error, named on the error output; 3
// for a run a failed request stopped; 130 for one the user stopped (Ctrl+C,
// also while the full-text index is built at its end).
int ExitStatus(const SyncResult& result) {
  switch (result.outcome) {
    case SyncOutcome::kCompleted:
      return kExitDone;
    case SyncOutcome::kFailed:
      std::fprintf(stderr, "kalvoro-tool sync: %s\n", ToConsole(result.message).c_str());
      return kExitFailed;
    case SyncOutcome::kInterrupted:
      return kExitInterrupted;
    case SyncOutcome::kDeclined:
    case SyncOutcome::kCancelled:
      break;
  }
  return kExitCancelled;
}

TextMode ReadTextMode(const std::string& value) {
  if (value == "full") return TextMode::kFull;
  if (value == "new") return TextMode::kNewOnly;
  if (value == "none") return TextMode::kNone;
  throw UsageError("--texts takes full, new or none");
}

PictureMode ReadPictureMode(const std::string& value) {
  if (value == "all") return PictureMode::kAll;
  if (value == "reduced") return PictureMode::kReducedOnly;
  if (value == "none") return PictureMode::kNone;
  throw UsageError("--pictures takes all, reduced or none");
}

long ReadSeconds(const std::string& option, const std::string& value) {
  const auto seconds = TryReadInteger(value);
  if (!seconds || *seconds < 0) throw UsageError(option + " takes a number of seconds");
  return *seconds;
}

// A folder without a database gets an empty one, so a first run can fill it;
// so does one with a damaged database when asked, the damaged file kept beside
// it. Any other fault stops the run before it starts.
void PrepareFolder(const std::string& folder, bool new_database) {
  namespace fs = std::filesystem;
  const fs::path database = DatabaseFileOf(folder);
  DatabaseCheck check = CheckDatabase(database);
  if (check.Usable()) return;
  const bool missing = check.state == DatabaseState::kFileMissing || check.state == DatabaseState::kFolderMissing;
  if (!missing && !(new_database && check.Replaceable())) throw DatabaseProblem(std::move(check));
  fs::create_directories(fs::path(folder) / "Images");
  const fs::path aside = ReplaceWithEmptyDatabase(database);
  if (!aside.empty()) std::printf("kept the damaged database as %s\n", aside.c_str());
  std::printf("created an empty database %s\n", database.c_str());
}

}  // namespace

int RunSync(const Args& args) {
  std::string folder;
  std::string site;
  std::optional<TextMode> texts;
  std::optional<PictureMode> pictures;
  bool new_database = false;
  bool quiet = false;
  ProxyRecord proxy;
  HttpLimits limits;
  bool keep_search_index = true;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--new-database") {
      new_database = true;
      continue;
    }
    if (arg == "--quiet") {
      quiet = true;
      continue;
    }
    if (arg.rfind("--", 0) != 0) {
      if (!folder.empty()) throw UsageError("more than one folder given");
      folder = arg;
      continue;
    }
    if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
    const std::string& value = args[++i];
    if (arg == "--site") {
      site = value;
    } else if (arg == "--texts") {
      texts = ReadTextMode(value);
    } else if (arg == "--pictures") {
      pictures = ReadPictureMode(value);
    } else if (arg == "--search-index") {
      // "off" measures what keeping the index costs; the index is then
      // marked for a rebuild, never left disagreeing with the articles.
      if (value != "keep" && value != "off") throw UsageError("--search-index is keep or off");
      keep_search_index = value == "keep";
    } else if (arg == "--proxy") {
      const size_t colon = value.rfind(':');
      const auto port = colon == std::string::npos ? std::nullopt : TryReadInteger(value.substr(colon + 1));
      if (!port) throw UsageError("--proxy takes HOST:PORT");
      proxy = {true, value.substr(0, colon), *port, "", ""};
    } else if (arg == "--proxy-user") {
      // The password comes from the environment, never from the command line.
      proxy.user = value;
      if (const char* password = std::getenv("KALVORO_PROXY_PASSWORD")) proxy.password = password;
    } else if (arg == "--connect-timeout") {
      limits.connect_seconds = ReadSeconds(arg, value);
    } else if (arg == "--stall-timeout") {
      limits.stall_seconds = ReadSeconds(arg, value);
    } else {
      throw UsageError("unknown option " + arg);
    }
  }
  if (folder.empty()) throw UsageError("expected a program folder");
  if (site.empty()) throw UsageError("--site is required");
  while (site.size() > 1 && site.back() == '/') site.pop_back();

  PrepareFolder(folder, new_database);
  ConsoleFlushReporter reporter;
  ProgramFolder data(folder, reporter);
  // Every article the run writes goes into the full-text index with it, but
  // for the articles the index leaves to its build at the end of the run.
  std::optional<search::AttachedSearchIndex> search_index;
  if (keep_search_index)
    search_index.emplace(data);
  else
    search::DropSearchIndex(data.GetStore());
  LinkCounts::Follow(data.GetStore(), MarkupLinks());
  FileSyncSettings settings(data.AppFolder() + std::string(kSyncStateFile));
  settings.SetSiteAddress(site);
  settings.SetProxy(proxy);
  settings.SetLimits(limits);
  ModeChoices modes = ApplyModeRule(settings.StoredModes()).choices;
  if (texts || pictures) modes = {UpdateType::kCustom, texts.value_or(modes.texts), pictures.value_or(modes.pictures)};
  settings.StoreModes(modes);

  ConsoleDisplay display(modes.texts, modes.pictures, ProgressStyleFor(stderr, quiet));
  SyncEngine engine(data, display, settings);
  // The log reaches a pipe while the run waits for the server, not a write per line.
  // One Ctrl+C is one abort: it stops the run and the full-text build at its end.
  bool aborted = false;
  engine.SetWaitHook([&] {
    std::fflush(stdout);
    if (interrupt_requested && !aborted) {
      aborted = true;
      engine.Abort();
    }
  });
  signal(SIGINT, RequestInterrupt);
  SyncResult result = engine.Open();
  if (result.outcome == SyncOutcome::kCompleted) result = engine.Start();
  signal(SIGINT, SIG_DFL);
  display.PrintSummary(result.counters);
  return ExitStatus(result);
}

}  // namespace kalvoro::cli
