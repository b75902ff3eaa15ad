// Sending requests, the outcomes of a request, and the information requests.
#include <curl/curl.h>

#include <algorithm>

#include "store/article_fields.h"
#include "store/program_folder.h"
#include "store/store.h"
#include "sync/reply_fields.h"
#include "sync/sync_engine.h"
#include "sync/sync_messages.h"
#include "text/cp1251.h"
#include "text/edition_text.h"
#include "text/integer_text.h"

namespace kalvoro {

// Carries requests to the server and turns each outcome into either a reply body or a SyncStop
// that callers hand upward. A request sets state_, runs through Send and leaves state_ idle again,
// and ShowStatistics chooses its progress figures by that state. GetPages splits a text reply into
// records, reads ahead the requests likely to follow and then lets the applier store the records.
// Opening starts with the protocol check, then RequestInfo compares the local edition with the
// server's. The record counts behind the progress bar are cached, because counting the store again
// for each display would repeat the same work.
SyncEngine::SyncEngine(ProgramFolder& data, SyncDisplay& display, SyncSettings& settings)
    : data_(data),
      store_(data.GetStore()),
      display_(display),
      settings_(settings),
      applier_(data, *this),
      journal_(store_) {}

std::string SyncEngine::HostName() {
  std::string host;
  if (CURLU* url = curl_url()) {
    char* part = nullptr;
    if (curl_url_set(url, CURLUPART_URL, settings_.SiteAddress().c_str(), 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
      // curl allocates the part, so it is copied into host before curl_free releases it.
      host = part;
      curl_free(part);
    }
    curl_url_cleanup(url);
  }
  return host.empty() ? settings_.SiteAddress() : host;
}

SyncEngine::Reply SyncEngine::Send(const std::string& path, RunState state) {
  // An abort requested between two requests stops here, before anything is sent and without a
  // further log line.
  if (abort_requested_) return {{}, SyncStop{SyncOutcome::kCancelled, std::string(sync_text::kAbortedByUser)}};
  state_ = state;
  HttpReply reply = http_.Get(Url(path));
  switch (reply.outcome) {
    case HttpOutcome::kCompleted:
      statistics_.traffic += static_cast<uint32_t>(reply.body.size());
      // The statistics are shown before state_ turns idle, since ShowStatistics needs the state to
      // pick the progress figures of this phase.
      ShowStatistics();
      state_ = RunState::kIdle;
      return {std::move(reply.body), std::nullopt};
    case HttpOutcome::kHostUnreachable:
      return Failed(std::string(sync_text::kNoAccess) + HostName());
    case HttpOutcome::kConnectionLost:
      return Failed(std::string(sync_text::kConnectionLost));
    case HttpOutcome::kErrorStatus:
      return Failed(std::string(sync_text::kHttpError));
    case HttpOutcome::kAborted:
      // Leaves the switch for the shared ending below, which reports a cancelled run instead of an
      // interrupted one.
      break;
    case HttpOutcome::kTimedOut: {
      // An expired limit ends the run like any failed request: nothing of the
      // reply arrived, so nothing may be stored or counted as done.
      state_ = RunState::kIdle;
      std::string cause(sync_text::kTimedOut);
      AddLogLine(cause);
      return {{}, SyncStop{SyncOutcome::kInterrupted, std::move(cause)}};
    }
  }
  state_ = RunState::kIdle;
  std::string cause(sync_text::kAbortedByUser);
  AddLogLine(cause);
  return {{}, SyncStop{SyncOutcome::kCancelled, std::move(cause)}};
}

// Logs two lines, the cause and then the general error line. A timeout and an abort log their
// cause alone, so they do not come through here.
SyncEngine::Reply SyncEngine::Failed(std::string cause) {
  state_ = RunState::kIdle;
  AddLogLine(cause);
  AddLogLine(std::string(sync_text::kError));
  return {{}, SyncStop{SyncOutcome::kInterrupted, std::move(cause)}};
}

void SyncEngine::ShowInfo(const std::string& reply) {
  std::vector<std::string> words = SplitInfoWords(reply);
  // A reply with fewer than three words is padded with empty ones, so the three reads below stay
  // in range. Extra words are ignored.
  words.resize(std::max<size_t>(words.size(), 3));
  server_edition_ = FormatEditionTime(words[0]);
  server_articles_ = words[1];
  server_pictures_ = words[2];
  display_.ShowServerEdition(server_edition_);
  display_.ShowServerArticleCount(server_articles_);
  display_.ShowServerPictureCount(server_pictures_);
}

std::string SyncEngine::Url(const std::string& path) { return Cp1251ToUtf8(settings_.SiteAddress()) + path; }

std::string SyncEngine::TextsPath(std::string_view last_version) {
  return "/client/read?lastver=" + std::string(last_version);
}

std::string SyncEngine::InfoPath(std::string_view last_version, std::string_view last_picture) {
  return "/client/info?lastver=" + std::string(last_version) + "&lastpic=" + std::string(last_picture);
}

std::string SyncEngine::IndexPath(int64_t last_id) { return "/client/index?lastid=" + std::to_string(last_id); }

// An id of 0 asks for the texts after the highest stored version, any other id for that one
// article. A stopped request returns before the split, so nothing is applied.
StepEnd SyncEngine::GetPages(int64_t id, bool write_time) {
  const Reply reply = id == 0 ? Send(TextsPath(std::to_string(store_.LastVersion())), RunState::kTexts)
                              : Send("/client/refresh?id=" + std::to_string(id), RunState::kSingleArticle);
  if (reply.stop) return reply.stop;
  std::vector<ReplyRecord> records = SplitRecords(reply.body, kArticleFieldCount);
  // This has to come before ApplyArticles, which takes the records by move.
  if (id == 0) ReadAheadNextTexts(records);
  applier_.ApplyArticles(std::move(records), write_time);
  return std::nullopt;
}

// Once the reply is stored, the information request and the next texts ask
// for editions after the highest one stored so far.
void SyncEngine::ReadAheadNextTexts(const std::vector<ReplyRecord>& texts) {
  if (texts.empty()) return;
  int64_t last_version = store_.LastVersion();
  // The new records are not stored yet, so their versions are compared with the store's. With 4
  // stored and records 5 and 6 the result is 6. A version that cannot be read counts as 0 and does
  // not raise it.
  for (const ReplyRecord& record : texts)
    last_version = std::max<int64_t>(last_version, TryReadInteger(record[kArticleVer]).value_or(0));
  const std::string after = std::to_string(last_version);
  // Both addresses come from the builders that RequestInfo and GetPages use, so they match the
  // later requests once the store has reached this version.
  http_.ReadAhead(Url(InfoPath(after, std::to_string(store_.LastPictureId(true)))));
  http_.ReadAhead(Url(TextsPath(after)));
}

// Gives nullopt for an empty list and also when the first field of the last record is not a
// number.
std::optional<int64_t> SyncEngine::LastRecordId(const std::vector<ReplyRecord>& records) {
  if (records.empty()) return std::nullopt;
  return TryReadInteger(records.back()[0]);
}

StepEnd SyncEngine::CheckProtocol() {
  const Reply reply = Send("/client/protocol", RunState::kTexts);
  if (reply.stop) return reply.stop;
  // The comparison is exact: an empty body or "3" passes, and any other body, such as "4", ends as
  // an outdated program.
  if (reply.body.empty() || reply.body == "3") return std::nullopt;
  return SyncStop{SyncOutcome::kFailed, std::string(sync_text::kOutdatedProgram)};
}

StepEnd SyncEngine::ConnectAndCheck() {
  AddLogLine(std::string(sync_text::kConnecting));
  return CheckProtocol();
}

StepEnd SyncEngine::RequestInfo() {
  const std::string last_edit = store_.LastEditTime();
  const std::string last_version = std::to_string(store_.LastVersion());
  const std::string last_picture = std::to_string(store_.LastPictureId(true));
  local_edition_ = FormatEditionTime(last_edit);
  display_.ShowLocalEdition(local_edition_);
  AddLogLine(std::string(sync_text::kRequestingInfo));
  const Reply reply = Send(InfoPath(last_version, last_picture), RunState::kInfo);
  // After a stop the server figures shown earlier stay as they were, while the closing log line
  // below is written either way.
  if (!reply.stop) ShowInfo(reply.body);
  AddLogLine(std::string(sync_text::kDone));
  return reply.stop;
}

void SyncEngine::ShowStatistics() {
  // The progress figures go into a copy, so statistics_ keeps just the run's counters.
  SyncStatistics shown = statistics_;
  switch (state_) {
    case RunState::kTexts:
      shown.progress_maximum = texts_maximum_;
      shown.progress_position = statistics_.added + statistics_.edited;
      break;
    // The index phases: the records up to where the merge stands.
    case RunState::kIndexBatch:
      shown.progress_maximum = RecordCount();
      shown.progress_position = ArticlesBelowResumePoint();
      break;
    case RunState::kPictureBatch:
      shown.progress_maximum = store_.CountPictures();
      shown.progress_position = store_.CountPicturesBelow(settings_.PicLastID() + 1);
      break;
    case RunState::kReducedPicture:
      shown.progress_maximum = store_.CountPictures();
      shown.progress_position = store_.CountPicturesBelow(current_picture_.id + 1);
      break;
    default:
      break;
  }
  display_.ShowStatistics(shown);
}

// Keeps the count for the last bound and extends it. When the bound moves from 4 to 7, the
// articles between the two are counted and added; a bound that moves back, as after a reset to 0,
// forces a full count.
int SyncEngine::ArticlesBelowResumePoint() {
  const int64_t end = settings_.UpdateLastID() + 1;
  if (!counted_below_ || end < counted_below_->end)
    counted_below_ = CountBelow{end, store_.CountArticlesBelow(end)};
  else if (end > counted_below_->end)
    counted_below_ = CountBelow{end, counted_below_->count + store_.CountArticlesBetween(counted_below_->end, end)};
  return counted_below_->count;
}

// The number of records changes with additions and deletions but not with edits, so the cached
// count is kept until one of those two counters differs.
int SyncEngine::RecordCount() {
  const int added = statistics_.added;
  const int deleted = statistics_.deleted;
  if (!records_counted_ || records_counted_->added != added || records_counted_->deleted != deleted)
    records_counted_ = RecordsCounted{added, deleted, store_.CountRecords()};
  return records_counted_->count;
}

void SyncEngine::ResetStatistics() {
  statistics_ = SyncStatistics{};
  display_.ResetStatistics();
}

}  // namespace kalvoro
