// Sending requests, the outcomes of a request, and the information requests.
#include <curl/curl.h>

#include <algorithm>

#include "store/article_fields.h"
#include "text/cp1251.h"
#include "store/program_folder.h"
#include "text/edition_text.h"
#include "text/integer_text.h"
#include "sync/quiet_end.h"
#include "sync/reply_fields.h"
#include "store/store.h"
#include "sync/sync_messages.h"
#include "sync/upgrade.h"

namespace kalvoro {

Upgrade::Upgrade(ProgramFolder& data, SyncDisplay& display, SyncSettings& settings)
    : data_(data), store_(data.GetStore()), display_(display), settings_(settings), applier_(data, *this) {
  SetState(RunState::kIdle, true);
}

// Interruption is a latch: once set, it survives every unforced change, so code deep in a merge
// can stop the run and the loops above still see it. Only the start of an activity or phase forces
// a new state.
void Upgrade::SetState(RunState value, bool force) {
  if (state_ == RunState::kInterrupted && !force) return;
  state_ = value;
}

// An address that libcurl cannot parse, or one without a host, is returned whole, so the log line
// still names something.
std::string Upgrade::HostName() {
  std::string host;
  if (CURLU* url = curl_url()) {
    char* part = nullptr;
    if (curl_url_set(url, CURLUPART_URL, settings_.SiteAddress().c_str(), 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
      host = part;
      // The string from curl_url_get belongs to the caller and is released with curl_free.
      curl_free(part);
    }
    curl_url_cleanup(url);
  }
  return host.empty() ? settings_.SiteAddress() : host;
}

// Makes one request and handles its outcome before returning. Callers read the result from state_:
// kIdle after a handled reply, kInterrupted after any failure. An interruption set earlier stays
// and does not hold the request back, so callers test for it first where that matters.
void Upgrade::Send(const std::string& path, RunState state) {
  SetState(state);
  HttpReply reply = http_.Get(Url(path));
  switch (reply.outcome) {
    case HttpOutcome::kCompleted:
      Complete(std::move(reply.body));
      return;
    case HttpOutcome::kHostUnreachable:
      SetState(RunState::kInterrupted);
      AddLogLine(std::string(sync_text::kNoAccess) + HostName());
      // Set before logging; the break then leads to the common tail, which adds the general error
      // line. An abort or an expired limit returns early with its own line only.
      break;
    case HttpOutcome::kConnectionLost:
      SetState(RunState::kInterrupted);
      AddLogLine(std::string(sync_text::kConnectionLost));
      break;
    case HttpOutcome::kErrorStatus:
      AddLogLine(std::string(sync_text::kHttpError));
      break;
    case HttpOutcome::kAborted:
      AddLogLine(std::string(sync_text::kAbortedByUser));
      SetState(RunState::kInterrupted);
      return;
    case HttpOutcome::kTimedOut:
      // An expired limit ends the run like any failed request: nothing of the
      // reply arrived, so nothing may be stored or counted as done.
      AddLogLine(std::string(sync_text::kTimedOut));
      SetState(RunState::kInterrupted);
      return;
  }
  SetState(RunState::kInterrupted);
  AddLogLine(std::string(sync_text::kError));
}

// Routes the body by the state the request was sent under. If the run was interrupted meanwhile,
// the default branch applies and the body is dropped, with reply_text_ left empty.
void Upgrade::Complete(std::string body) {
  reply_text_.clear();
  statistics_.traffic += static_cast<uint32_t>(body.size());
  // Has to come before the state returns to kIdle, since the progress shown depends on the phase.
  ShowStatistics();
  switch (state_) {
    case RunState::kInfo: {
      std::vector<std::string> words = SplitInfoWords(body);
      // Pads a short reply to three words so the indexing below stays in range: a reply of one
      // word gives an edition and two empty counts. Longer replies keep their extra words, which
      // are not read.
      words.resize(std::max<size_t>(words.size(), 3));
      server_edition_ = FormatEditionTime(words[0]);
      server_articles_ = words[1];
      server_pictures_ = words[2];
      display_.ShowServerEdition(server_edition_);
      display_.ShowServerArticleCount(server_articles_);
      display_.ShowServerPictureCount(server_pictures_);
      break;
    }
    case RunState::kSingleArticle:
    case RunState::kTexts:
    case RunState::kIndexBatch:
    case RunState::kPictureBatch:
      reply_text_ = std::move(body);
      break;
    case RunState::kReducedPicture:
    case RunState::kFullPicture:
      SavePicture(body);
      break;
    default:
      break;
  }
  // Not forced, so an interruption raised by SavePicture stays.
  SetState(RunState::kIdle);
}

// Only the site address is converted; the path is appended as it is and must already be fit for a
// URL.
std::string Upgrade::Url(const std::string& path) { return Cp1251ToUtf8(settings_.SiteAddress()) + path; }

std::string Upgrade::TextsPath(std::string_view last_version) {
  return "/client/read?lastver=" + std::string(last_version);
}

std::string Upgrade::InfoPath(std::string_view last_version, std::string_view last_picture) {
  return "/client/info?lastver=" + std::string(last_version) + "&lastpic=" + std::string(last_picture);
}

std::string Upgrade::IndexPath(int64_t last_id) { return "/client/index?lastid=" + std::to_string(last_id); }

// Id 0 asks for the texts after the highest stored version, any other id for that one article.
// With an article id, an interrupted run is left by QuietEnd, which unwinds the merge that asked;
// with id 0 the caller tests the state itself.
void Upgrade::GetPages(int64_t id, bool write_time) {
  if (id != 0 && state_ == RunState::kInterrupted) throw QuietEnd();
  reply_text_.clear();
  if (id == 0)
    Send(TextsPath(std::to_string(store_.LastVersion())), RunState::kTexts);
  else
    Send("/client/refresh?id=" + std::to_string(id), RunState::kSingleArticle);
  if (state_ == RunState::kInterrupted) return;
  // Sent before the reply is stored, so the server can work on the next answers while the store is
  // busy.
  if (id == 0) ReadAheadNextTexts(reply_text_);
  applier_.ApplyArticles(reply_text_, write_time);
}

// Once the reply is stored, the information request and the next texts ask
// for editions after the highest one stored so far.
void Upgrade::ReadAheadNextTexts(std::string_view reply) {
  const std::vector<std::string_view> versions = RecordField(reply, kArticleFieldCount, kArticleVer);
  if (versions.empty()) return;
  // Starts from the stored version, so the result never falls below it, and unreadable versions
  // count as 0. With 40 stored and a reply of 41, 43 and an unreadable one, the next requests ask
  // after 43.
  int64_t last_version = store_.LastVersion();
  for (const std::string_view version : versions)
    last_version = std::max<int64_t>(last_version, TryReadInteger(version).value_or(0));
  const std::string after = std::to_string(last_version);
  // Built from the same values in the same order as RequestInfo and GetPages will use after the
  // merge: first the information, then the texts.
  http_.ReadAhead(Url(InfoPath(after, std::to_string(store_.LastPictureId(true)))));
  http_.ReadAhead(Url(TextsPath(after)));
}

// Once the reply is merged, the next batch is asked for from its last number.
void Upgrade::ReadAheadNextIndex(std::string_view reply) {
  if (const auto last_id = LastRecordId(reply, kArticleIndexFieldCount)) http_.ReadAhead(Url(IndexPath(*last_id)));
}

// Takes field 0 of the last record, not the highest number, so it relies on the reply being in id
// order. No records or an unreadable number give nullopt.
std::optional<int64_t> Upgrade::LastRecordId(std::string_view reply, size_t fields) {
  const std::vector<std::string_view> ids = RecordField(reply, fields, 0);
  if (ids.empty()) return std::nullopt;
  return TryReadInteger(ids.back());
}

// Only a reply that arrived, is not empty and differs from "3" counts as a mismatch; the
// comparison is exact, so "3" with a line break would fail. A failed request passes here and shows
// in state_ instead. The kTexts state makes Complete keep the body.
bool Upgrade::CheckProtocol() {
  Send("/client/protocol", RunState::kTexts);
  return state_ == RunState::kInterrupted || reply_text_.empty() || reply_text_ == "3";
}

bool Upgrade::ConnectAndCheck() {
  AddLogLine(std::string(sync_text::kConnecting));
  if (CheckProtocol()) return true;
  display_.ShowError(std::string(sync_text::kOutdatedProgram));
  return false;
}

void Upgrade::RequestInfo() {
  if (state_ == RunState::kInterrupted) return;
  const std::string last_edit = store_.LastEditTime();
  const std::string last_version = std::to_string(store_.LastVersion());
  const std::string last_picture = std::to_string(store_.LastPictureId(true));
  // Kept in the same format as server_edition_, because ServerHasNewEdition compares the two
  // strings.
  local_edition_ = FormatEditionTime(last_edit);
  display_.ShowLocalEdition(local_edition_);
  SetState(RunState::kInfo);
  AddLogLine(std::string(sync_text::kRequestingInfo));
  Send(InfoPath(last_version, last_picture), RunState::kInfo);
  AddLogLine(std::string(sync_text::kDone));
}

void Upgrade::ShowStatistics() {
  // A copy, so the progress values of one phase do not stay in the running totals.
  SyncStatistics shown = statistics_;
  switch (state_) {
    case RunState::kTexts:
      shown.progress_maximum = texts_maximum_;
      shown.progress_position = statistics_.added + statistics_.edited;
      break;
    // The index phases: the records up to where the merge stands.
    case RunState::kIndexBatch:
      shown.progress_maximum = store_.CountRecords();
      // The +1 counts the resume point itself: at 120 the records below 121 are counted.
      shown.progress_position = store_.CountArticlesBelow(settings_.UpdateLastID() + 1);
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

void Upgrade::ResetStatistics() {
  statistics_ = SyncStatistics{};
  display_.ResetStatistics();
}

}  // namespace kalvoro
