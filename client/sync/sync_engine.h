// The synchronization with the encyclopedia's web server: the requests and
// their outcomes, the phases of a run (new texts, the article index,
// pictures), the opening checks, the single-article refresh and the start-up
// check for a new edition. Each activity returns how it ended; a failed
// request ends it as the log tells. Everything runs on the caller's thread;
// the HTTP transfer runs on a worker while the wait hook keeps the caller's
// events going, so Abort can be called from the hook.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "store/change_journal.h"
#include "sync/apply_records.h"
#include "sync/read_ahead_client.h"
#include "sync/sync_display.h"
#include "sync/sync_modes.h"
#include "sync/sync_result.h"
#include "sync/sync_settings.h"

namespace kalvoro {

class Store;
class ProgramFolder;

// The request pending, which the progress display follows.
enum class RunState {
  kIdle,
  kInfo,
  kSingleArticle,
  kTexts,
  kIndexBatch,
  kPictureBatch,
  kReducedPicture,
  kFullPicture,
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

class SyncEngine : private ApplyHost {
 public:
  SyncEngine(ProgramFolder& data, SyncDisplay& display, SyncSettings& settings);

  // Called repeatedly while a request is pending (the window pumps its events).
  // Called also between the batches of a full-text index build.
  void SetWaitHook(HttpClient::WaitHook hook) {
    wait_hook_ = hook;
    http_.SetWaitHook(std::move(hook));
  }

  // Opening the window: the protocol check and the edition information.
  SyncResult Open();
  // A whole run with the display's mode choices, read at the start of each phase.
  SyncResult Start();
  // Stops the pending transfer: the activity ends cancelled. An abort of a run
  // also stops the full-text build at its end, left for the next run.
  void Abort();
  // The main window's refresh of one article: the server's current text, the
  // local edit time kept.
  SyncResult RefreshArticle(int64_t id);
  // True when the server's edition differs from the local one (to the minute);
  // false when the information did not arrive.
  bool ServerHasNewEdition();

  RunState State() const { return state_; }
  const SyncStatistics& Statistics() const { return statistics_; }

 private:
  // A request's body, or why the activity stops.
  struct Reply {
    std::string body;
    StepEnd stop;
  };

  // The start of every activity: the proxy and time limits as the settings
  // hold them now, nothing pending, no abort asked for.
  void BeginActivity();
  SyncResult Result(const StepEnd& end) const;
  // Runs a step; an error it throws ends the activity as failed.
  static StepEnd Guarded(const std::function<StepEnd()>& step);

  // Requests.
  std::string Url(const std::string& path);
  static std::string TextsPath(std::string_view last_version);
  static std::string InfoPath(std::string_view last_version, std::string_view last_picture);
  static std::string IndexPath(int64_t last_id);
  Reply Send(const std::string& path, RunState state);
  // Logs the cause of a failed request and "Ошибка!".
  Reply Failed(std::string cause);
  // Sends early the request that follows the reply being stored, when it can be
  // told from the reply alone; a wrong guess costs only the early request.
  void ReadAheadNextTexts(const std::vector<ReplyRecord>& texts);
  // The number of the last record; nothing when there is none.
  static std::optional<int64_t> LastRecordId(const std::vector<ReplyRecord>& records);
  StepEnd GetPages(int64_t id, bool write_time) override;
  // Passes for protocol "3" or an empty reply; fails for another version and
  // when the request failed.
  StepEnd CheckProtocol();
  StepEnd ConnectAndCheck();
  StepEnd RequestInfo();
  void ShowInfo(const std::string& reply);

  // Filling an empty store: its title indexes and the attached full-text
  // index are left out of the fill and made at the end of the run.
  void DeferIndexes();
  // Makes what the indexes lack, logging it: the full-text index first,
  // then the title indexes, also when the full-text build stops or fails.
  StepEnd CompleteIndexes();
  // The full-text build shows its progress; it stops (cancelled), or does not
  // begin, once Abort is asked for in the run.
  StepEnd BuildTextIndex();

  // The activity's run in the change journal: begun before its first
  // request, ended with how the activity ended (a failure to record it ends
  // a completed activity as failed).
  StepEnd BeginRecording(RunKind kind, bool first_fill);
  StepEnd EndRecording(StepEnd end);

  // Phases.
  SyncPhases Phases();
  StepEnd RunPhases();
  StepEnd FetchNewTexts();
  StepEnd SynchronizeIndex();
  StepEnd SynchronizePictures(bool full);
  StepEnd RequestPictureBatch(bool full, IndexPass& pass);
  PictureFetch FetchPicture(const PictureRef& picture, bool full) override;
  StepEnd FetchPictureFile(const std::string& path, bool full);
  StepEnd SavePicture(bool full, const std::string& body);

  // Display and counters.
  void AddLogLine(const std::string& text) override { display_.AddLogLine(text); }
  void ShowStatistics() override;
  void ResetStatistics();
  // The articles below the article index's resume point, the merge's progress.
  int ArticlesBelowResumePoint();
  // Every article record, the merge's whole. Counted again only once the run
  // added or deleted a record since the last count.
  int RecordCount();
  SyncStatistics& Counters() override { return statistics_; }
  SyncSettings& Settings() override { return settings_; }
  std::string HostName();

  ProgramFolder& data_;
  Store& store_;
  SyncDisplay& display_;
  SyncSettings& settings_;
  ReadAheadClient http_;
  HttpClient::WaitHook wait_hook_;
  RecordApplier applier_;
  ChangeJournal journal_;
  std::optional<int64_t> journal_run_;
  RunState state_ = RunState::kIdle;
  bool abort_requested_ = false;
  SyncStatistics statistics_;
  // The four values of the information group.
  std::string server_edition_ = "?";
  std::string local_edition_ = "?";
  std::string server_articles_ = "0";
  std::string server_pictures_ = "0";
  int texts_maximum_ = 0;
  // The last count of ArticlesBelowResumePoint: the articles below `end`.
  // A pass changes no article below its resume point, so as the point moves
  // on only the stretch it passed is counted.
  struct CountBelow {
    int64_t end = 0;
    int count = 0;
  };
  std::optional<CountBelow> counted_below_;
  struct RecordsCounted {
    int added = 0;    // the run's counters at the count
    int deleted = 0;
    int count = 0;
  };
  std::optional<RecordsCounted> records_counted_;
  PictureRef current_picture_;
};

}  // namespace kalvoro
