// Fixtures of the synchronization tests: program folders with real databases,
// a real kalvoro-server process on loopback, and plain recording objects for
// the window and the settings.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/program_folder.h"
#include "sync/sync_display.h"
#include "sync/sync_settings.h"
#include "testing/test_folders.h"
#include "testing/test_reporters.h"

namespace kalvoro::sync_testing {

using kalvoro::testing::MakeProgramFolder;
using kalvoro::testing::NewTestFolder;
using kalvoro::testing::Record;
using kalvoro::testing::RecordingReporter;
using kalvoro::testing::IndexNames;
using kalvoro::testing::kAllIndexNames;
using kalvoro::testing::kIndexNamesWhileFilling;

// An ordinary article; the time is "2020-01-01 00:" plus two digits of `ver`
// unless given.
Record ArticleRecord(int id, int ver, std::string_view title, std::string time = {});
Record PictureRecord(int id, std::string_view folder, std::string_view title, std::string_view time = "2020-01-01 00:00");

void WriteFile(const std::string& path, std::string_view content);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);

// The fields of the stored article (or picture) with this ID, empty when none.
Record StoredArticle(ProgramFolder& data, int id);
Record StoredPicture(ProgramFolder& data, int id);

// Starts the program of the build's program folder (KALVORO_APP_DIR) with the
// arguments; its standard output can be read from `out`.
pid_t StartProgram(const std::string& name, const std::vector<std::string>& arguments, int& out);
// Reads a started program's output to its end, into `rest` when given, and
// waits for it: its exit status, -1 when a signal ended it.
int FinishProgram(pid_t pid, int out, std::string* rest = nullptr);
// Reads a started program's output lines until one starts with `prefix` for
// the `count`-th time; false when the output ended first.
bool WaitForLines(int out, const std::string& prefix, int count);

// kalvoro-server serving `folder` on a free loopback port; stopped on destruction.
class ServerProcess {
 public:
  ServerProcess(const std::string& folder, const std::vector<std::string>& options = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int Port() const { return port_; }
  // Every request's path and query so far, oldest first.
  std::vector<std::string> Requests() const;

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string log_path_;
};

// A port on loopback where nothing listens.
int ClosedPort();

class RecordingDisplay : public SyncDisplay {
 public:
  void AddLogLine(const std::string& text) override { log.push_back(text); }
  void ShowStatistics(const SyncStatistics& statistics) override {
    shown = statistics;
    if (watch) watch(statistics);
  }
  void ShowIndexProgress(int64_t done, int64_t total) override { index_progress.emplace_back(done, total); }
  void ResetStatistics() override { log.clear(); }
  void SetBusy(bool busy_now) override { busy.push_back(busy_now); }
  void ShowLocalEdition(const std::string& text) override { local_edition = text; }
  void ShowServerEdition(const std::string& text) override { server_edition = text; }
  void ShowServerArticleCount(const std::string& text) override { server_articles = text; }
  void ShowServerPictureCount(const std::string& text) override { server_pictures = text; }
  TextMode TextModeChoice() override { return texts; }
  PictureMode PictureModeChoice() override { return pictures; }
  bool AskYesNo(const std::string& question) override {
    questions.push_back(question);
    return answer_yes;
  }

  // Position of the line in the log counted from the oldest, -1 when absent.
  int Line(std::string_view text) const;
  bool Logged(std::string_view text) const { return Line(text) >= 0; }

  std::vector<std::string> log;  // oldest first (the window shows newest on top)
  std::vector<bool> busy;
  std::vector<std::string> questions;
  SyncStatistics shown;
  std::vector<std::pair<int64_t, int64_t>> index_progress;
  std::function<void(const SyncStatistics&)> watch;  // sees every statistics shown
  std::string local_edition = "?", server_edition = "?", server_articles = "0", server_pictures = "0";
  TextMode texts = TextMode::kFull;
  PictureMode pictures = PictureMode::kAll;
  bool answer_yes = false;
};

class MemorySettings : public SyncSettings {
 public:
  std::string SiteAddress() override { return site; }
  ProxyRecord Proxy() override { return proxy; }
  HttpLimits Limits() override { return limits; }
  int64_t UpdateLastID() override { return update_last_id; }
  void SetUpdateLastID(int64_t id) override {
    update_last_id = id;
    update_history.push_back(id);
  }
  int64_t PicLastID() override { return pic_last_id; }
  void SetPicLastID(int64_t id) override { pic_last_id = id; }
  ModeChoices StoredModes() override { return modes; }
  void StoreModes(const ModeChoices& choices) override { modes = choices; }

  std::string site;
  ProxyRecord proxy;
  HttpLimits limits;
  int64_t update_last_id = 0;
  int64_t pic_last_id = 0;
  std::vector<int64_t> update_history;
  ModeChoices modes;
};

}  // namespace kalvoro::sync_testing
