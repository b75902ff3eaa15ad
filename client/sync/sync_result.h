// How a synchronization activity ended (a run, the opening checks, a
// single-article refresh), for the window and kalvoro-tool to show.
#pragma once

#include <optional>
#include <string>

#include "sync/sync_display.h"

namespace kalvoro {

enum class SyncOutcome {
  kCompleted,    // every step asked for ran to its end
  kDeclined,     // the user chose to change the modes first; nothing was sent
  kCancelled,    // the user aborted
  kInterrupted,  // a request or a picture file failed: the log names the cause; the next run resumes
  kFailed,       // an error the user is shown: an outdated program, a reply or store failure
};

// Why an activity stops before its end; `message` (cp1251) names the cause.
struct SyncStop {
  SyncOutcome outcome = SyncOutcome::kFailed;
  std::string message;
};

// What a step of an activity returns: nothing while the activity goes on.
using StepEnd = std::optional<SyncStop>;

struct SyncResult {
  SyncOutcome outcome = SyncOutcome::kCompleted;
  SyncStatistics counters;
  std::string message;  // the cause, for every outcome but kCompleted and kDeclined
};

}  // namespace kalvoro
