// Fixtures of the window tests: a client program folder with an older edition,
// a real kalvoro-server serving a newer one, a settings store in a temporary
// INI file, and a helper that answers the message boxes the windows ask.
#pragma once

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/program_folder.h"
#include "shell/net/secret_store.h"
#include "shell/settings_store.h"
#include "sync/sync_test_support.h"

namespace kalvoro::sync_ui_testing {

// Secrets kept in memory; refuses everything when `available` is false.
class MemorySecretStore : public SecretStore {
 public:
  std::optional<std::string> ReadSecret(const std::string& key) override;
  bool WriteSecret(const std::string& key, const std::string& secret) override;

  bool available = true;
  std::map<std::string, std::string> secrets;
};

// Answers every message box that opens, recording its text (UTF-8).
class BoxAnswerer {
 public:
  explicit BoxAnswerer(QMessageBox::StandardButton answer);
  ~BoxAnswerer();
  void SetAnswer(QMessageBox::StandardButton answer) { answer_ = answer; }
  const std::vector<QString>& Texts() const { return texts_; }

 private:
  QMessageBox::StandardButton answer_;
  std::vector<QString> texts_;
  QTimer timer_;
};

// Records of the editions: articles 1 to 5 locally; on the server article 3
// changed, article 5 deleted and article 6 new.
std::vector<sync_testing::Record> LocalArticles();
std::vector<sync_testing::Record> ServerArticles();

class NoFlushFailures : public FlushFailureReporter {
 public:
  void ReportFlushFailure(const std::string& message) override { failures.push_back(message); }
  std::vector<std::string> failures;
};

// A client folder opened as ProgramFolder and a settings store pointing at a site.
struct ClientSetup {
  ClientSetup() : ClientSetup(LocalArticles()) {}
  explicit ClientSetup(const std::vector<sync_testing::Record>& articles);
  // A fresh store on the same INI file, as after a restart.
  void Restart();
  void PointAt(const std::string& site);

  std::string folder;
  NoFlushFailures reporter;
  std::unique_ptr<ProgramFolder> data;
  std::string ini = sync_testing::NewTestFolder("settings") + "kalvoro.ini";
  std::unique_ptr<SettingsStore> store;
};

// Waits until the condition holds, processing events; false after the limit.
bool WaitUntil(const std::function<bool()>& condition, int limitMs = 15000);

// The lines of a log, top first, converted to cp1251.
std::vector<std::string> LogLines(const QPlainTextEdit* log);

}  // namespace kalvoro::sync_ui_testing
