// The synchronization with the encyclopedia's web server: the run state, the
// requests and their outcomes, the phases of a run (new texts, the article
// index, pictures), the opening checks, the single-article refresh and the
// start-up check for a new edition. Everything runs on the caller's thread; the
// HTTP transfer runs on a worker while the wait hook keeps the caller's events
// going, so Abort can be called from the hook.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sync/apply_records.h"
#include "sync/read_ahead_client.h"
#include "sync/sync_display.h"
#include "sync/sync_settings.h"

namespace kalvoro {

class Store;
class ProgramFolder;

enum class RunState {
  kIdle,
  kInfo,
  kSingleArticle,
  kTexts,
  kIndexBatch,
  kPictureBatch,
  kReducedPicture,
  kFullPicture,
  kInterrupted,  // sticky until a forced change
};

// How far one pass of the server's article or picture index got.
struct IndexPass {
  int64_t start = 0;                  // the resume point the pass began at
  std::optional<int64_t> last_seen;   // the highest number the server sent

  void Saw(std::optional<int64_t> id) {
    if (id && (!last_seen || *id > *last_seen)) last_seen = id;
  }
  // The first number the completed pass showed the server does not hold: past
  // the last one seen, or the resume point when nothing was left from there.
  // Nothing after an empty index from the start, which proves nothing.
  std::optional<int64_t> FirstAbsent() const {
    if (last_seen) return *last_seen + 1;
    if (start != 0) return start;
    return std::nullopt;
  }
};

class Upgrade : private ApplyHost {
 public:
  Upgrade(ProgramFolder& data, SyncDisplay& display, SyncSettings& settings);

  // Called repeatedly while a request is pending (the window pumps its events).
  void SetWaitHook(HttpClient::WaitHook hook) { http_.SetWaitHook(std::move(hook)); }

  // Opening the window: protocol check and edition information.
  void Open();
  // A whole run with the current mode choices. Errors are shown through the
  // display after the run's final steps.
  void Start();
  // Stops the pending transfer and interrupts the run.
  void Abort();
  // The main window's refresh of one article: the server's current text, the
  // local edit time kept. Throws Error on a reply that cannot be stored.
  void RefreshArticle(int64_t id);
  // True when the server's edition differs from the local one (to the minute).
  bool ServerHasNewEdition();

  RunState State() const { return state_; }
  void SetState(RunState value, bool force = false);
  const SyncStatistics& Statistics() const { return statistics_; }

 private:
  // The proxy and time limits as the settings hold them now.
  void TakeSettings();

  // Requests.
  std::string Url(const std::string& path);
  static std::string TextsPath(std::string_view last_version);
  static std::string InfoPath(std::string_view last_version, std::string_view last_picture);
  static std::string IndexPath(int64_t last_id);
  void Send(const std::string& path, RunState state);
  // Sends early the request that follows the reply being stored, when it can be
  // told from the reply alone; a wrong guess costs only the early request.
  void ReadAheadNextTexts(std::string_view reply);
  void ReadAheadNextIndex(std::string_view reply);
  // The number of the reply's last record; nothing when it has none.
  static std::optional<int64_t> LastRecordId(std::string_view reply, size_t fields);
  void Complete(std::string body);
  void GetPages(int64_t id, bool write_time) override;
  bool CheckProtocol();
  bool ConnectAndCheck();
  void RequestInfo();

  // Phases.
  void RunPhases();
  void FetchNewTexts();
  void SynchronizeIndex();
  void SynchronizePictures(bool full);
  void RequestPictureBatch(bool full, IndexPass& pass);
  bool FetchPicture(const PictureRef& picture, bool full) override;
  bool Interrupted() const override { return state_ == RunState::kInterrupted; }
  void SavePicture(const std::string& body);

  // Display and counters.
  void AddLogLine(const std::string& text) override { display_.AddLogLine(text); }
  void ShowStatistics() override;
  void ResetStatistics();
  SyncStatistics& Counters() override { return statistics_; }
  SyncSettings& Settings() override { return settings_; }
  std::string HostName();

  ProgramFolder& data_;
  Store& store_;
  SyncDisplay& display_;
  SyncSettings& settings_;
  ReadAheadClient http_;
  RecordApplier applier_;
  RunState state_ = RunState::kIdle;
  SyncStatistics statistics_;
  std::string reply_text_;
  // The four values of the information group.
  std::string server_edition_ = "?";
  std::string local_edition_ = "?";
  std::string server_articles_ = "0";
  std::string server_pictures_ = "0";
  int texts_maximum_ = 0;
  PictureRef current_picture_;
};

}  // namespace kalvoro
