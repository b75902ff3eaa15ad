#include "shell/sync/update_chain.h"

#include <QCoreApplication>

#include "shell/about_window.h"
#include "shell/net/address_settings.h"
#include "text/cp1251_literal.h"
#include "shell/messages.h"
#include "shell/net/proxy_settings.h"
#include "shell/settings_store.h"
#include "shell/stored_values.h"
#include "shell/sync/upgrade_window.h"

namespace kalvoro {

using namespace literals;

namespace {

constexpr int kArticleCheckDelayMs = 3000;

}  // namespace

UpdateChain::UpdateChain(SettingsStore& store, const ProxySettings& proxy, SyncWindow& upgrade, std::string appFolder,
                         std::function<void()> updateExecute, QWidget* parent)
    : QObject(parent),
      store_(store),
      proxy_(proxy),
      upgrade_(upgrade),
      appFolder_(std::move(appFolder)),
      updateExecute_(std::move(updateExecute)),
      parent_(parent) {
  timer1_.setInterval(kArticleCheckDelayMs);
  connect(&timer1_, &QTimer::timeout, this, &UpdateChain::Timer1Timer);
}

UpdateChain::~UpdateChain() {
  if (checkClient_) checkClient_->Abort();
  if (checkThread_.joinable()) checkThread_.join();
}

UpdateSource UpdateChain::Source() const {
  const ProgramAddresses addresses = ReadAddresses(store_);
  return {addresses.siteAddress, addresses.updateServerAddress, ReadUpdatePublicKey(store_), kAppVersion};
}

void UpdateChain::CheckProgram(bool manual) {
  if (checkThread_.joinable()) return;  // a check is under way
  checkClient_ = std::make_shared<HttpClient>();
  checkClient_->SetProxy(proxy_.Record());
  checkThread_ = std::thread([this, client = checkClient_, source = Source(), manual] {
    const UpdateCheckResult result = CheckForUpdate(*client, source);
    QMetaObject::invokeMethod(this, [this, result, manual] { ProgramChecked(result, manual); }, Qt::QueuedConnection);
  });
}

void UpdateChain::ProgramChecked(const UpdateCheckResult& result, bool manual) {
  checkThread_.join();
  checkClient_.reset();
  switch (result.outcome) {
    case UpdateCheckOutcome::kNoUpdate:
      if (manual) ShowInformation(parent_, std::string("Обновлений программы не найдено: у вас последняя версия."_cp));
      auAutoUpgrader1NoUpdateAvailable();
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
    InstallUpdate(http, Source(), result.info, appFolder_);
    ShowInformation(parent_, std::string("Новая версия программы установлена. Она начнёт работу при следующем запуске "
                                "программы."_cp));
  } catch (const std::exception& error) {
    ShowError(parent_, error.what());
  }
}

void UpdateChain::auAutoUpgrader1NoUpdateAvailable() { timer1_.start(); }

void UpdateChain::Timer1Timer() {
  timer1_.stop();
  if (!ReadFlag(store_, kAutoCheckUpdateDB) || upgrade_.isVisible()) return;
  if (!upgrade_.ServerHasNewEdition() || upgrade_.isVisible()) return;
  if (Confirm(parent_, std::string("Найдены обновления статей энциклопедии. Желаете обновить энциклопедию сейчас?"_cp)))
    updateExecute_();
}

}  // namespace kalvoro
