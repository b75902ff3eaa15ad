// The update checks of the main window: the program update check (in the
// background), and only when it finds no update, 3000 ms later the
// check for new articles with its question. "Обновить программу..." runs the
// same chain; its check also reports its outcome to the user.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "update/update_run.h"

class QWidget;

namespace kalvoro {

class ProxySettings;
class SettingsStore;
class SyncWindow;

class UpdateChain : public QObject {
  Q_OBJECT
 public:
  // programFolder: where the program update writes; nothing for a program
  // the system's package manager installed and updates. openSyncWindow: the
  // main window's synchronization command.
  UpdateChain(SettingsStore& store, const ProxySettings& proxy, SyncWindow& sync_window,
              std::optional<std::string> programFolder, std::function<void()> openSyncWindow, QWidget* parent);
  ~UpdateChain() override;

  // Starts the program update check without waiting for its answer. A check
  // asked for by the user (manual) also tells the user its outcome. A
  // packaged program checks nothing: asked for, it tells how it is updated.
  void CheckProgram(bool manual);
  // The program check found no update: the article check follows in 3000 ms.
  void NoProgramUpdate();
  // The article check.
  void CheckArticles();

  QTimer& ArticleCheckTimer() { return timer_; }

 signals:
  // The program update run has ended and its result was shown where the user is told.
  void ProgramCheckDone(kalvoro::UpdateOutcome outcome);

 private:
  UpdateSource Source() const;
  void ProgramChecked(const UpdateCheckResult& check, bool manual);
  void ShowResult(const UpdateResult& result);

  SettingsStore& store_;
  const ProxySettings& proxy_;
  SyncWindow& sync_window_;
  std::optional<std::string> program_folder_;
  std::function<void()> open_sync_window_;
  QWidget* parent_;
  QTimer timer_;
  std::shared_ptr<HttpClient> check_client_;
  std::thread check_thread_;
};

}  // namespace kalvoro
