// The update checks of the main window: the program update check (in the
// background), and only when it finds no update, Timer1 and 3000 ms later the
// check for new articles with its question. "Обновить программу..." runs the
// same chain; its check also reports its outcome to the user.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "update/update_check.h"

class QWidget;

namespace kalvoro {

class ProxySettings;
class SettingsStore;
class SyncWindow;

class UpdateChain : public QObject {
  Q_OBJECT
 public:
  // updateExecute: the synchronization command of the main window.
  UpdateChain(SettingsStore& store, const ProxySettings& proxy, SyncWindow& upgrade, std::string appFolder,
              std::function<void()> updateExecute, QWidget* parent);
  ~UpdateChain() override;

  // Starts the program update check without waiting for its answer. A check
  // asked for by the user (manual) also tells the user its outcome.
  void CheckProgram(bool manual);
  // OnNoUpdateAvailable of the program check: Timer1 on.
  void auAutoUpgrader1NoUpdateAvailable();
  // The article check.
  void Timer1Timer();

  QTimer& Timer1() { return timer1_; }

 signals:
  // The program check has been answered and handled.
  void ProgramCheckDone(kalvoro::UpdateCheckOutcome outcome);

 private:
  UpdateSource Source() const;
  void ProgramChecked(const UpdateCheckResult& result, bool manual);
  void OfferUpdate(const UpdateCheckResult& result);

  SettingsStore& store_;
  const ProxySettings& proxy_;
  SyncWindow& upgrade_;
  std::string appFolder_;
  std::function<void()> updateExecute_;
  QWidget* parent_;
  QTimer timer1_;
  std::shared_ptr<HttpClient> checkClient_;
  std::thread checkThread_;
};

}  // namespace kalvoro
