// The activities of the synchronization: a run with its phases, the opening
// checks, the single-article refresh, the start-up check and abort.
#include "store/article_fields.h"
#include "sync/clear_folder.h"
#include "store/program_folder.h"
#include "text/error.h"
#include "text/integer_text.h"
#include "sync/quiet_end.h"
#include "store/store.h"
#include "sync/sync_messages.h"
#include "sync/upgrade.h"
#include "sync/write_batch.h"

namespace kalvoro {

// Fetches texts reply by reply until a round leaves the store's last edit time unchanged. The
// progress maximum is whatever article count the last information reply left.
void Upgrade::FetchNewTexts() {
  texts_maximum_ = ReadInteger(server_articles_);
  AddLogLine(std::string(sync_text::kLookingForTexts));
  SetState(RunState::kTexts, true);
  // The next request is read back from the stored texts, so replies can share a flush.
  WriteGroup group(store_);
  for (;;) {
    const std::string before = store_.LastEditTime();
    GetPages(0, true);
    if (state_ == RunState::kInterrupted) break;
    if (statistics_.added == 0 && statistics_.edited == 0) AddLogLine(std::string(sync_text::kNoNewTexts));
    RequestInfo();
    if (state_ == RunState::kInterrupted || store_.LastEditTime() == before) break;
    group.FlushWhenDue();
  }
  // Reached after an interruption too, so texts already stored are flushed. Unlike the group's
  // destructor, it reports a failed flush by throwing.
  group.Finish();
}

// Each round asks from the stored resume point, and a merge that does not move it ends the pass.
// An interrupted pass keeps the point for the next run.
void Upgrade::SynchronizeIndex() {
  AddLogLine(std::string(sync_text::kIndexStarted));
  SetState(RunState::kIndexBatch, true);
  IndexPass pass{settings_.UpdateLastID()};
  for (;;) {
    const int64_t before = settings_.UpdateLastID();
    Send(IndexPath(before), RunState::kIndexBatch);
    if (state_ == RunState::kInterrupted) break;
    // This and the next step read reply_text_ before the merge, because an article fetched through
    // GetPages clears it.
    ReadAheadNextIndex(reply_text_);
    pass.Saw(LastRecordId(reply_text_, kArticleIndexFieldCount));
    applier_.ReconcileArticles(reply_text_);
    if (settings_.UpdateLastID() == before || state_ == RunState::kInterrupted) break;
  }
  if (state_ != RunState::kInterrupted)
    if (const auto first_absent = pass.FirstAbsent()) applier_.DeleteArticlesFrom(*first_absent);
  if (state_ == RunState::kInterrupted) {
    AddLogLine(std::string(sync_text::kIndexInterrupted));
  } else {
    AddLogLine(std::string(sync_text::kIndexFinished));
    settings_.SetUpdateLastID(0);
  }
}

// Texts come first, then the index, then pictures; an interruption in one phase skips the rest.
// kNewOnly fetches new texts but leaves the index alone.
void Upgrade::RunPhases() {
  const TextMode texts = display_.TextModeChoice();
  if (texts == TextMode::kFull || texts == TextMode::kNewOnly) FetchNewTexts();
  if (state_ == RunState::kInterrupted) return;
  if (display_.TextModeChoice() == TextMode::kFull) SynchronizeIndex();
  if (state_ == RunState::kInterrupted) return;
  const PictureMode pictures = display_.PictureModeChoice();
  if (pictures != PictureMode::kNone) SynchronizePictures(pictures == PictureMode::kAll);
  // An interrupted picture phase is no finished update either.
  if (state_ == RunState::kInterrupted) return;
  AddLogLine(std::string(sync_text::kUpdateFinished));
}

void Upgrade::Start() {
  // With no pictures stored and pictures chosen, a yes to the question leaves without starting
  // anything.
  if (store_.CountPictures() == 0 && display_.PictureModeChoice() != PictureMode::kNone &&
      display_.AskYesNo(std::string(sync_text::kFirstPictureRun)))
    return;
  TakeSettings();
  // Forced, as an earlier abort or failure may have left kInterrupted, which an unforced change
  // cannot clear.
  SetState(RunState::kIdle, true);
  if (!ConnectAndCheck()) return;
  ResetStatistics();
  AddLogLine(std::string(sync_text::kClearingCache));
  ClearFolder(data_.CacheFolder(), true, false, false);
  display_.SetBusy(true);
  std::string error;
  try {
    RunPhases();
  } catch (const QuietEnd&) {
  } catch (const std::exception& e) {
    error = e.what();
  }
  // A request sent early for a step that never came must not answer a later run.
  http_.Drop();
  // Lifts an interruption so that the closing information request is sent after a broken-off run
  // too. The error text waits until the display is no longer busy.
  SetState(RunState::kIdle, true);
  RequestInfo();
  display_.SetBusy(false);
  if (!error.empty()) display_.ShowError(error);
}

void Upgrade::TakeSettings() {
  http_.SetProxy(settings_.Proxy());
  http_.SetLimits(settings_.Limits());
}

void Upgrade::Open() {
  TakeSettings();
  ResetStatistics();
  display_.ApplyModeRule();
  display_.SetBusy(true);
  SetState(RunState::kIdle, true);
  try {
    if (ConnectAndCheck()) RequestInfo();
  } catch (...) {
    display_.SetBusy(false);
    throw;
  }
  display_.SetBusy(false);
}

// Needs a nonzero id, since GetPages takes 0 as a request for new texts. QuietEnd is dropped
// because it only carries an interruption up the stack.
void Upgrade::RefreshArticle(int64_t id) {
  TakeSettings();
  SetState(RunState::kIdle, true);
  try {
    GetPages(id, false);
  } catch (const QuietEnd&) {
  }
}

// Tests whether the formatted editions differ, not which is later. A failed request gives false.
bool Upgrade::ServerHasNewEdition() {
  TakeSettings();
  SetState(RunState::kIdle, true);
  ResetStatistics();
  RequestInfo();
  if (state_ == RunState::kInterrupted) return false;
  return server_edition_ != local_edition_;
}

// Stops the transfer and sets the latch, so the phases end at their next state test even when no
// request was under way.
void Upgrade::Abort() {
  AddLogLine(std::string(sync_text::kAbortRequested));
  http_.Abort();
  SetState(RunState::kInterrupted);
}

}  // namespace kalvoro
