// What the synchronization needs of its window: the log, the statistics and
// information displays, the busy look, the mode choices and questions to the
// user. How an activity ended is its result (sync_result.h), which the window
// shows. The desktop window implements it; a window that is hidden ignores the
// display calls (nothing is logged while hidden).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kalvoro {

// " Тип обновления ".
enum class UpdateType { kAutomatic, kCustom };
// " Тексты статей ": full synchronization, new texts only, no texts.
enum class TextMode { kFull, kNewOnly, kNone };
// " Иллюстрации ": all missing pictures, reduced ones only, none.
enum class PictureMode { kAll, kReducedOnly, kNone };

// The run's counters and progress, as the statistics display shows them.
struct SyncStatistics {
  int added = 0;
  int edited = 0;
  int deleted = 0;
  uint32_t traffic = 0;  // bytes of completed replies
  // Progress bar; nothing means "leave the bar as it is".
  std::optional<int> progress_maximum;
  std::optional<int> progress_position;
};

class SyncDisplay {
 public:
  virtual ~SyncDisplay() = default;

  // A new top line of the log (cp1251).
  virtual void AddLogLine(const std::string& text) = 0;
  virtual void ShowStatistics(const SyncStatistics& statistics) = 0;
  // Progress of the full-text index built at the end of a run: `done` of
  // `total` articles.
  virtual void ShowIndexProgress(int64_t done, int64_t total) = 0;
  // Clears the statistics display and the log (the counters are zeroed by the caller).
  virtual void ResetStatistics() = 0;
  // Busy or idle look; going idle, the window also recomputes the data module's
  // edition text and article count (ProgramFolder::UpdateEdition).
  virtual void SetBusy(bool busy) = 0;

  // The information group.
  virtual void ShowLocalEdition(const std::string& text) = 0;
  virtual void ShowServerEdition(const std::string& text) = 0;
  virtual void ShowServerArticleCount(const std::string& text) = 0;
  virtual void ShowServerPictureCount(const std::string& text) = 0;

  // The mode choices with the mode rule applied (sync_modes.h), read at the
  // start of each phase.
  virtual TextMode TextModeChoice() = 0;
  virtual PictureMode PictureModeChoice() = 0;

  // A confirmation box with Yes and No; true for Yes.
  virtual bool AskYesNo(const std::string& question) = 0;
};

}  // namespace kalvoro
