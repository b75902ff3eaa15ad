// How an export run ended, for the window and kalvoro-tool to show.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kalvoro {

enum class ExportOutcome {
  kFinished,   // every article written and the closing steps done
  kCancelled,  // the user stopped it after an article
  kFailed,     // a folder, file or the packer failed: the message names the cause
};

struct ExportResult {
  ExportOutcome outcome = ExportOutcome::kFinished;
  int64_t articles_written = 0;  // also those written before a cancel or a failure
  std::string message;           // cp1251: the closing message when finished, the cause when failed
};

// Runs an export, which fills `result` as it goes. A failure it raises (Error
// or any other exception) ends it here as kFailed with its message; the
// counters written until then are kept.
ExportResult RunExport(const std::function<void(ExportResult& result)>& run);

}  // namespace kalvoro
