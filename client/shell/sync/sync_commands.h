// The main window's commands that talk to the server: synchronization
// ("Cинхронизировать энциклопедию..."), the refetch of the shown article
// (Refresh), the connection dialog, the program update and the checks at start.
// The main window owns one and forwards its commands to it.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "shell/net/proxy_settings.h"
#include "shell/net/secret_store.h"
#include "shell/program_place.h"
#include "shell/sync/store_sync_settings.h"

class QWidget;

namespace kalvoro {

class ProgramFolder;
class SettingsStore;
class SyncWindow;
class UpdateChain;

class SyncCommands : public QObject {
  Q_OBJECT
 public:
  // afterRun: the main window follows the store (its word list, the shown
  // page) once the synchronization window closes, whatever the run did. The
  // old program left by an update is removed, as this program has started.
  // `place`: where the program lies beside the encyclopedia folder.
  SyncCommands(ProgramFolder& data, SettingsStore& store, QWidget* mainWindow, std::function<void()> afterRun,
               std::unique_ptr<SecretStore> secrets = std::make_unique<KeychainSecretStore>(),
               const ProgramPlace& place = {});
  ~SyncCommands() override;

  // The synchronization window, modal; the main window follows the store after it.
  void OpenSyncWindow();
  // Refresh, first step: the server's current text of the article, without
  // changing the local edit time. Throws Error when the reply cannot be stored.
  void RefreshArticle(const std::string& title);
  // "Параметры соединения...".
  void ShowNetOptions();
  // "Обновить программу...".
  void CheckProgramUpdate();
  // When the main window is first shown (seen through its show event):
  // ApplyProxySettings and the checks at start.
  void StartChecks();

  SyncWindow& Window() { return *sync_window_; }
  ProxySettings& Proxy() { return proxy_; }
  UpdateChain& Chain() { return *chain_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ProgramFolder& data_;
  QWidget* main_window_;
  std::function<void()> after_run_;
  std::unique_ptr<SecretStore> secrets_;
  ProxySettings proxy_;
  StoreSyncSettings settings_;
  SyncWindow* sync_window_;
  UpdateChain* chain_;
  bool shown_ = false;
};

}  // namespace kalvoro
