#include "shell/sync/sync_commands.h"

#include <QEvent>
#include <QWidget>

#include "store/program_folder.h"
#include "store/store.h"
#include "shell/net/net_options_dialog.h"
#include "shell/sync/update_chain.h"
#include "shell/sync/upgrade_window.h"

namespace kalvoro {

SyncCommands::SyncCommands(ProgramFolder& data, SettingsStore& store, QWidget* mainWindow,
                           std::function<void()> rebuildCurrentPage, std::unique_ptr<SecretStore> secrets)
    : QObject(mainWindow),
      data_(data),
      mainWindow_(mainWindow),
      rebuildCurrentPage_(std::move(rebuildCurrentPage)),
      secrets_(std::move(secrets)),
      proxy_(store, *secrets_),
      settings_(store, proxy_),
      upgrade_(new SyncWindow(data, settings_, store, mainWindow)),
      chain_(new UpdateChain(store, proxy_, *upgrade_, data.AppFolder(), [this] { UpdateExecute(); }, mainWindow)) {
  RemoveOldProgram(data.AppFolder());
  proxy_.LoadPassword();
  mainWindow->installEventFilter(this);
}

bool SyncCommands::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mainWindow_ && event->type() == QEvent::Show && !shown_) {
    shown_ = true;
    FormShow();
  }
  return QObject::eventFilter(watched, event);
}

SyncCommands::~SyncCommands() = default;

void SyncCommands::UpdateExecute() {
  upgrade_->exec();
  rebuildCurrentPage_();
}

void SyncCommands::RefreshArticle(const std::string& title) {
  if (const std::optional<int64_t> id = data_.GetStore().IdOfTitle(title)) upgrade_->RefreshArticle(*id);
}

void SyncCommands::ShowNetOptions() {
  NetOptionsDialog dialog(proxy_, mainWindow_);
  dialog.exec();
}

void SyncCommands::N14Click() { chain_->CheckProgram(true); }

void SyncCommands::FormShow() {
  proxy_.ApplyProxySettings();
  chain_->CheckProgram(false);
}

}  // namespace kalvoro
