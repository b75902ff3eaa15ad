// The engine's record of each run in the store's change journal.
#include "sync/sync_engine.h"

#include <utility>

#include "store/store.h"

namespace kalvoro {

namespace {

RunEnd JournalEndOf(const StepEnd& end) {
  if (!end) return RunEnd::kCompleted;
  return end->outcome == SyncOutcome::kCancelled ? RunEnd::kAborted : RunEnd::kFailed;
}

}  // namespace

StepEnd SyncEngine::BeginRecording(RunKind kind, bool first_fill) {
  return Guarded([&]() -> StepEnd {
    const int64_t run = journal_.BeginRun(kind, first_fill);
    journal_run_ = run;
    // A fill (and the resumed rest of one) records its count, not its articles.
    applier_.RecordInto(journal_.RecordsArticles(run) ? &journal_ : nullptr, run);
    return std::nullopt;
  });
}

StepEnd SyncEngine::EndRecording(StepEnd end) {
  applier_.RecordInto(nullptr, 0);
  if (!journal_run_) return end;
  const int64_t run = *std::exchange(journal_run_, std::nullopt);
  const StepEnd recorded = Guarded([&]() -> StepEnd {
    const std::optional<int64_t> filled =
        journal_.RecordsArticles(run) ? std::nullopt : std::optional<int64_t>(store_.CountArticles());
    journal_.EndRun(run, JournalEndOf(end), end ? end->message : std::string(), filled);
    return std::nullopt;
  });
  return end ? std::move(end) : recorded;
}

}  // namespace kalvoro
