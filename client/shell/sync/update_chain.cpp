#include "shell/sync/update_chain.h"

#include <QCoreApplication>

#include "shell/about_window.h"
#include "shell/net/address_settings.h"
#include "text/cp1251_literal.h"
#include "shell/messages.h"
#include "shell/net/proxy_settings.h"
#include "shell/settings_store.h"
#include "shell/stored_values.h"
#include "shell/sync/sync_window.h"

namespace kalvoro {

using namespace literals;

namespace {

constexpr int kArticleCheckDelayMs = 3000;

}  // namespace

UpdateChain::UpdateChain(SettingsStore& store, const ProxySettings& proxy, SyncWindow& sync_window, std::string appFolder,
                         std::function<void()> openSyncWindow, QWidget* parent)
    : QObject(parent),
      store_(store),
      proxy_(proxy),
      sync_window_(sync_window),
      app_folder_(std::move(appFolder)),
      open_sync_window_(std::move(openSyncWindow)),
      parent_(parent) {
  timer_.setInterval(kArticleCheckDelayMs);
  connect(&timer_, &QTimer::timeout, this, &UpdateChain::CheckArticles);
}

UpdateChain::~UpdateChain() {
  if (check_client_) check_client_->Abort();
  if (check_thread_.joinable()) check_thread_.join();
}

UpdateSource UpdateChain::Source() const {
  const ProgramAddresses addresses = ReadAddresses(store_);
  return {addresses.siteAddress, addresses.updateServerAddress, ReadUpdatePublicKey(store_), kAppVersion};
}

void UpdateChain::CheckProgram(bool manual) {
  if (check_thread_.joinable()) return;  // a check is under way
  check_client_ = std::make_shared<HttpClient>();
  check_client_->SetProxy(proxy_.Record());
  check_thread_ = std::thread([this, client = check_client_, source = Source(), manual] {
    const UpdateCheckResult result = CheckForUpdate(*client, source);
    QMetaObject::invokeMethod(this, [this, result, manual] { ProgramChecked(result, manual); }, Qt::QueuedConnection);
  });
}

void UpdateChain::ProgramChecked(const UpdateCheckResult& result, bool manual) {
  check_thread_.join();
  check_client_.reset();
  switch (result.outcome) {
    case UpdateCheckOutcome::kNoUpdate:
      if (manual) ShowInformation(parent_, std::string("Обновлений программы не найдено: у вас последняя версия."_cp));
      NoProgramUpdate();
      break;
    case UpdateCheckOutcome::kUpdateAvailable:
      OfferUpdate(result);
      break;
    case UpdateCheckOutcome::kFailed:
      // The check at start stays quiet: the encyclopedia is read offline.
      if (manual) ShowError(parent_, result.message);
      break;
  }
  emit ProgramCheckDone(result.outcome);
}

void UpdateChain::OfferUpdate(const UpdateCheckResult& result) {
  const std::string question = std::string("Доступна новая версия программы "_cp) + result.info.version +
                               std::string(" (у вас версия "_cp) + kAppVersion +
                               std::string("). Загрузить и установить её сейчас?"_cp);
  if (!Confirm(parent_, question)) return;
  try {
    HttpClient http;
    http.SetProxy(proxy_.Record());
    http.SetWaitHook([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
    InstallUpdate(http, Source(), result.info, app_folder_);
    ShowInformation(parent_, std::string("Новая версия программы установлена. Она начнёт работу при следующем запуске "
                                "программы."_cp));
  } catch (const std::exception& error) {
    ShowError(parent_, error.what());
  }
}

void UpdateChain::NoProgramUpdate() { timer_.start(); }

void UpdateChain::CheckArticles() {
  timer_.stop();
  if (!ReadFlag(store_, kAutoCheckUpdateDB) || sync_window_.isVisible()) return;
  if (!sync_window_.ServerHasNewEdition() || sync_window_.isVisible()) return;
  if (Confirm(parent_, std::string("Найдены обновления статей энциклопедии. Желаете обновить энциклопедию сейчас?"_cp)))
    open_sync_window_();
}

}  // namespace kalvoro
