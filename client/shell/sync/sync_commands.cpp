/*
 * Ties the main window to the synchronization window, the proxy settings and the update chain,
 * which all work on the same settings store. The constructor builds them in order of dependence
 * and watches the main window for its first show, which starts the checks. After that each command
 * is a short call into one of these objects, and opening the synchronization window ends with the
 * callback that lets the main window catch up.
 */
#include "shell/sync/sync_commands.h"

#include <QEvent>
#include <QWidget>

#include "store/program_folder.h"
#include "store/store.h"
#include "sync/file_sync_settings.h"
#include "update/update_check.h"
#include "shell/net/net_options_dialog.h"
#include "shell/sync/update_chain.h"
#include "text/error.h"
#include "shell/sync/sync_window.h"

namespace kalvoro {

namespace {

// Where the program update writes: nothing for a packaged program.
std::optional<std::string> UpdatedFolder(const ProgramFolder& data, const ProgramPlace& place) {
  if (place.packaged) return std::nullopt;
  // An empty program folder means that the program lies in the encyclopedia folder itself.
  return place.program_folder.empty() ? data.AppFolder() : place.program_folder;
}

std::optional<std::string> ResumePointsFile(const ProgramFolder& data, const ProgramPlace& place) {
  if (!place.resume_points_in_folder) return std::nullopt;
  // The file name is appended without a separator, so AppFolder() has to end in one.
  return data.AppFolder() + std::string(kSyncStateFile);
}

}  // namespace

// The members depend on each other in the order of their declaration: proxy_ uses *secrets_,
// settings_ uses proxy_, and the window and the chain use what came before. Reordering the fields
// in the class would hand out references to objects not yet built. The window and the chain get
// mainWindow as their parent.
SyncCommands::SyncCommands(ProgramFolder& data, SettingsStore& store, QWidget* mainWindow,
                           std::function<void()> afterRun, std::unique_ptr<SecretStore> secrets,
                           const ProgramPlace& place)
    : QObject(mainWindow),
      data_(data),
      main_window_(mainWindow),
      after_run_(std::move(afterRun)),
      secrets_(std::move(secrets)),
      proxy_(store, *secrets_),
      settings_(store, proxy_, ResumePointsFile(data, place)),
      sync_window_(new SyncWindow(data, settings_, store, mainWindow)),
      chain_(new UpdateChain(store, proxy_, *sync_window_, UpdatedFolder(data, place), [this] { OpenSyncWindow(); },
                             mainWindow)) {
  if (const std::optional<std::string> program = UpdatedFolder(data, place)) RemoveOldProgram(*program);
  proxy_.LoadPassword();
  mainWindow->installEventFilter(this);
}

bool SyncCommands::eventFilter(QObject* watched, QEvent* event) {
  // Later shows, as after hiding the window, must not repeat the checks. The flag is set before
  // StartChecks, so a show event arriving during the checks does not start them again either.
  if (watched == main_window_ && event->type() == QEvent::Show && !shown_) {
    shown_ = true;
    StartChecks();
  }
  return QObject::eventFilter(watched, event);
}

SyncCommands::~SyncCommands() = default;

void SyncCommands::OpenSyncWindow() {
  // Blocks until the window is closed, so the callback below runs after any run made in it.
  sync_window_->exec();
  // The keys go to the main window again, also where no window manager hands them back.
  main_window_->activateWindow();
  after_run_();
}

void SyncCommands::RefreshArticle(const std::string& title) {
  const std::optional<int64_t> id = data_.GetStore().IdOfTitle(title);
  // A title without an article is passed over silently, with no request made.
  if (!id) return;
  // A failed request leaves the stored text as it was; the hidden window logs nothing.
  const SyncResult result = sync_window_->RefreshArticle(*id);
  if (result.outcome == SyncOutcome::kFailed) throw Error(result.message);
}

void SyncCommands::ShowNetOptions() {
  NetOptionsDialog dialog(proxy_, main_window_);
  dialog.exec();
}

// The flag is true for the user's own command and false for the check at start.
void SyncCommands::CheckProgramUpdate() { chain_->CheckProgram(true); }

void SyncCommands::StartChecks() {
  proxy_.ApplyProxySettings();
  chain_->CheckProgram(false);
}

}  // namespace kalvoro
