// The activities of the synchronization: a run with its phases, the opening
// checks, the single-article refresh, the start-up check and abort.
#include "sync/sync_engine.h"

#include "store/article_fields.h"
#include "store/finish_indexes.h"
#include "store/program_folder.h"
#include "store/store.h"
#include "store/text_index.h"
#include "sync/clear_folder.h"
#include "sync/reply_fields.h"
#include "sync/sync_messages.h"
#include "sync/write_batch.h"
#include "text/error.h"
#include "text/integer_text.h"

namespace kalvoro {

StepEnd SyncEngine::FetchNewTexts() {
  texts_maximum_ = ReadInteger(server_articles_);
  AddLogLine(std::string(sync_text::kLookingForTexts));
  state_ = RunState::kTexts;
  // The next request is read back from the stored texts, so replies can share a flush.
  WriteGroup group(store_);
  StepEnd end;
  for (;;) {
    const std::string before = store_.LastEditTime();
    if ((end = GetPages(0, true))) break;
    if (statistics_.added == 0 && statistics_.edited == 0) AddLogLine(std::string(sync_text::kNoNewTexts));
    if ((end = RequestInfo()) || store_.LastEditTime() == before) break;
    group.FlushWhenDue();
  }
  group.Finish();
  return end;
}

StepEnd SyncEngine::SynchronizeIndex() {
  AddLogLine(std::string(sync_text::kIndexStarted));
  state_ = RunState::kIndexBatch;
  IndexPass pass{settings_.UpdateLastID()};
  counted_below_.reset();
  records_counted_.reset();
  StepEnd end;
  for (;;) {
    const int64_t before = settings_.UpdateLastID();
    const Reply reply = Send(IndexPath(before), RunState::kIndexBatch);
    if ((end = reply.stop)) break;
    const std::vector<ReplyRecord> index = SplitRecords(reply.body, kArticleIndexFieldCount);
    const std::optional<int64_t> last_id = LastRecordId(index);
    // Once the batch is merged, the next one is asked for from its last number.
    if (last_id) http_.ReadAhead(Url(IndexPath(*last_id)));
    pass.Saw(last_id);
    if ((end = applier_.ReconcileArticles(index)) || settings_.UpdateLastID() == before) break;
  }
  if (end) {
    AddLogLine(std::string(sync_text::kIndexInterrupted));
    return end;
  }
  if (const auto first_absent = pass.FirstAbsent()) applier_.DeleteArticlesFrom(*first_absent);
  AddLogLine(std::string(sync_text::kIndexFinished));
  settings_.SetUpdateLastID(0);
  return std::nullopt;
}

SyncPhases SyncEngine::Phases() { return PhasesFor(display_.TextModeChoice(), display_.PictureModeChoice()); }

StepEnd SyncEngine::RunPhases() {
  if (Phases().new_texts)
    if (StepEnd end = FetchNewTexts()) return end;
  if (Phases().index)
    if (StepEnd end = SynchronizeIndex()) return end;
  const SyncPhases phases = Phases();
  if (phases.pictures)
    if (StepEnd end = SynchronizePictures(phases.full_pictures)) return end;
  AddLogLine(std::string(sync_text::kUpdateFinished));
  return std::nullopt;
}

SyncResult SyncEngine::Start() {
  if (store_.CountPictures() == 0 && Phases().pictures &&
      display_.AskYesNo(std::string(sync_text::kFirstPictureRun)))
    return {SyncOutcome::kDeclined, statistics_, {}};
  BeginActivity();
  // An empty store is filled first and indexed once at the end, several times
  // faster than keeping its indexes up article by article.
  const bool fill = store_.CountRecords() == 0;
  if (const StepEnd end = BeginRecording(RunKind::kSync, fill)) return Result(end);
  if (const StepEnd end = Guarded([this] { return ConnectAndCheck(); })) return Result(EndRecording(end));
  ResetStatistics();
  AddLogLine(std::string(sync_text::kClearingCache));
  ClearFolder(data_.CacheFolder(), true, false, false);
  display_.SetBusy(true);
  StepEnd end = Guarded([this, fill] {
    if (fill) DeferIndexes();
    return RunPhases();
  });
  // A request sent early for a step that never came must not answer a later run.
  http_.Drop();
  // However the run ended, the indexes it left out are made now (and those of
  // a fill stopped earlier). An abort, of the run or while the full-text index
  // is built, stops that build, which the next run resumes; the title indexes
  // are made all the same.
  const StepEnd indexed = Guarded([this] { return CompleteIndexes(); });
  if (!end) end = indexed;
  // The information is asked for after every run, also a stopped one; only an
  // error of its own changes how the run ended.
  state_ = RunState::kIdle;
  abort_requested_ = false;
  const StepEnd info = Guarded([this] { return RequestInfo(); });
  if (!end && info && info->outcome == SyncOutcome::kFailed) end = info;
  end = EndRecording(std::move(end));
  display_.SetBusy(false);
  return Result(end);
}

void SyncEngine::DeferIndexes() {
  store_.DeferTitleIndexes();
  if (TextIndex* text = data_.AttachedTextIndex()) text->Clear();
}

StepEnd SyncEngine::CompleteIndexes() {
  StepEnd text_end;
  FinishIndexes(store_, [&] { text_end = Guarded([this] { return BuildTextIndex(); }); },
                {.making = [this] {
                   AddLogLine(std::string(sync_text::kMakingTitleIndexes));
                   if (wait_hook_) wait_hook_();  // the line shows before the indexes take their time
                 },
                 .postponed = [this] { AddLogLine(std::string(sync_text::kTitleIndexesPostponed)); }});
  return text_end;
}

StepEnd SyncEngine::BuildTextIndex() {
  TextIndex* text = data_.AttachedTextIndex();
  if (!text || text->IsComplete()) return std::nullopt;
  bool complete = false;
  if (!abort_requested_) {
    AddLogLine(std::string(sync_text::kBuildingTextIndex));
    complete = text->Build([this](int64_t done, int64_t total) {
      display_.ShowIndexProgress(done, total);
      if (wait_hook_) wait_hook_();
      return !abort_requested_;
    });
  }
  if (complete) {
    AddLogLine(std::string(sync_text::kTextIndexBuilt));
    return std::nullopt;
  }
  AddLogLine(std::string(sync_text::kTextIndexStopped));
  return SyncStop{SyncOutcome::kCancelled, std::string(sync_text::kTextIndexStopped)};
}

void SyncEngine::BeginActivity() {
  http_.SetProxy(settings_.Proxy());
  http_.SetLimits(settings_.Limits());
  state_ = RunState::kIdle;
  abort_requested_ = false;
}

SyncResult SyncEngine::Result(const StepEnd& end) const {
  if (!end) return {SyncOutcome::kCompleted, statistics_, {}};
  return {end->outcome, statistics_, end->message};
}

StepEnd SyncEngine::Guarded(const std::function<StepEnd()>& step) {
  try {
    return step();
  } catch (const std::exception& error) {
    return SyncStop{SyncOutcome::kFailed, error.what()};
  }
}

SyncResult SyncEngine::Open() {
  BeginActivity();
  ResetStatistics();
  display_.SetBusy(true);
  const StepEnd end = Guarded([this] {
    if (StepEnd failed = ConnectAndCheck()) return failed;
    return RequestInfo();
  });
  display_.SetBusy(false);
  return Result(end);
}

SyncResult SyncEngine::RefreshArticle(int64_t id) {
  BeginActivity();
  if (const StepEnd end = BeginRecording(RunKind::kRefresh, false)) return Result(end);
  return Result(EndRecording(Guarded([this, id] { return GetPages(id, false); })));
}

bool SyncEngine::ServerHasNewEdition() {
  BeginActivity();
  ResetStatistics();
  if (Guarded([this] { return RequestInfo(); })) return false;
  return server_edition_ != local_edition_;
}

void SyncEngine::Abort() {
  AddLogLine(std::string(sync_text::kAbortRequested));
  abort_requested_ = true;
  http_.Abort();
}

}  // namespace kalvoro
