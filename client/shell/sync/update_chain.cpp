/*
 * Runs the program update check on a worker thread and hands its answer back to the object's own
 * thread, where the update is finished and the user is told. An up-to-date outcome, or an unasked
 * check of a packaged program, starts the timer that leads to the article check. The joinable
 * worker thread doubles as the mark that a check is under way, so a second request is dropped
 * until the answer has been taken in.
 */
#include "shell/sync/update_chain.h"

#include <QCoreApplication>

#include "text/cp1251_literal.h"
#include "shell/net/address_settings.h"
#include "shell/messages.h"
#include "shell/net/proxy_settings.h"
#include "shell/settings_store.h"
#include "shell/stored_values.h"
#include "shell/sync/sync_window.h"
#include "version/program_version.h"

namespace kalvoro {

using namespace literals;

namespace {

constexpr int kArticleCheckDelayMs = 3000;

}  // namespace

UpdateChain::UpdateChain(SettingsStore& store, const ProxySettings& proxy, SyncWindow& sync_window,
                         std::optional<std::string> programFolder, std::function<void()> openSyncWindow,
                         QWidget* parent)
    : QObject(parent),
      store_(store),
      proxy_(proxy),
      sync_window_(sync_window),
      program_folder_(std::move(programFolder)),
      open_sync_window_(std::move(openSyncWindow)),
      parent_(parent) {
  timer_.setInterval(kArticleCheckDelayMs);
  connect(&timer_, &QTimer::timeout, this, &UpdateChain::CheckArticles);
}

// The worker uses this object and a joinable std::thread must not be destroyed, so the thread is
// joined here. Aborting the client first keeps that join from waiting for the server.
UpdateChain::~UpdateChain() {
  if (check_client_) check_client_->Abort();
  if (check_thread_.joinable()) check_thread_.join();
}

// Reads the store anew on each call. One run calls it twice, before the check and before finishing
// the update.
UpdateSource UpdateChain::Source() const {
  const ProgramAddresses addresses = ReadAddresses(store_);
  return {addresses.site_address, addresses.update_server_address, ReadUpdatePublicKey(store_), kProgramVersion};
}

void UpdateChain::CheckProgram(bool manual) {
  if (check_thread_.joinable()) return;  // a check is under way
  if (!program_folder_) {
    if (manual) ShowResult(PackagedProgramUpdate());
    else NoProgramUpdate();
    emit ProgramCheckDone(UpdateOutcome::kPackaged);
    return;
  }
  check_client_ = std::make_shared<HttpClient>();
  check_client_->SetProxy(proxy_.Record());
  // The worker gets its own share of the client and a source read on the calling thread, so it
  // never touches the store. The queued call then brings the result to this object's thread.
  check_thread_ = std::thread([this, client = check_client_, source = Source(), manual] {
    const UpdateCheckResult result = CheckForUpdate(*client, source);
    QMetaObject::invokeMethod(this, [this, result, manual] { ProgramChecked(result, manual); }, Qt::QueuedConnection);
  });
}

void UpdateChain::ProgramChecked(const UpdateCheckResult& check, bool manual) {
  // The worker posts this call as its last step, so the join is short. It also makes the thread
  // unjoinable, which lets CheckProgram start again.
  check_thread_.join();
  check_client_.reset();
  HttpClient http;
  http.SetProxy(proxy_.Record());
  // Events are handled while the transfer waits, so the windows keep responding.
  http.SetWaitHook([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
  const UpdateResult result = FinishUpdate(check, http, Source(), *program_folder_,
                                           [this](const std::string& question) { return Confirm(parent_, question); });
  // The check at start says nothing unless it found a newer version: the encyclopedia is read offline.
  if (manual || check.outcome == UpdateCheckOutcome::kUpdateAvailable) ShowResult(result);
  // A failed, declined or installed update ends the chain here, without an article check.
  if (result.outcome == UpdateOutcome::kUpToDate) NoProgramUpdate();
  emit ProgramCheckDone(result.outcome);
}

void UpdateChain::ShowResult(const UpdateResult& result) {
  switch (result.outcome) {
    case UpdateOutcome::kInstalled:
    case UpdateOutcome::kUpToDate:
    case UpdateOutcome::kPackaged:
      ShowInformation(parent_, result.message);
      break;
    case UpdateOutcome::kFailed:
      ShowError(parent_, result.message);
      break;
    case UpdateOutcome::kDeclined:
      break;
  }
}

// Starting a running timer restarts its count: calls at 0 and 2000 ms give one timeout at 5000 ms.
void UpdateChain::NoProgramUpdate() { timer_.start(); }

void UpdateChain::CheckArticles() {
  // The timer is a repeating one, so it is stopped before anything that can take time, or the
  // question could come again.
  timer_.stop();
  if (!ReadFlag(store_, kAutoCheckUpdateDB) || sync_window_.isVisible()) return;
  // Visibility is tested again after the server's answer, as the window may have been shown during
  // the call.
  if (!sync_window_.ServerHasNewEdition() || sync_window_.isVisible()) return;
  if (Confirm(parent_, std::string("Найдены обновления статей энциклопедии. Желаете обновить энциклопедию сейчас?"_cp)))
    open_sync_window_();
}

}  // namespace kalvoro
