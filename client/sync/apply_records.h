// Storing the server's record replies: new and changed articles, the merge of
// the article index (new, changed, renamed and deleted articles) and of the
// picture index (with the download of picture files). Counts what changes, logs
// one line per article stored or deleted, and moves the resume points.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sync/reply_fields.h"
#include "sync/sync_result.h"
#include "store/store.h"
#include "sync/sync_display.h"
#include "sync/sync_settings.h"

namespace kalvoro {

class ChangeJournal;
class ProgramFolder;

// A picture to download: its number, collection folder (cp1251, already
// checked) and caption.
struct PictureRef {
  int64_t id = 0;
  std::string folder;
  std::string title;
};

// How a picture's download ended: its files on disk or not, and why the run
// stops, when it does.
struct PictureFetch {
  bool loaded = false;
  StepEnd stop;
};

// What the merge needs of the running synchronization.
class ApplyHost {
 public:
  virtual ~ApplyHost() = default;
  // Fetches one article by number and stores it (through ApplyArticles).
  virtual StepEnd GetPages(int64_t id, bool write_time) = 0;
  // Downloads a picture's files.
  virtual PictureFetch FetchPicture(const PictureRef& picture, bool full) = 0;
  virtual void AddLogLine(const std::string& text) = 0;
  virtual void ShowStatistics() = 0;
  virtual SyncStatistics& Counters() = 0;
  virtual SyncSettings& Settings() = 0;
};

class RecordApplier {
 public:
  RecordApplier(ProgramFolder& data, ApplyHost& host);

  // The articles stored and deleted from now on are recorded in the
  // journal's run, in the transaction of each change; none: not recorded.
  void RecordInto(ChangeJournal* journal, int64_t run) {
    journal_ = journal;
    run_ = run;
  }

  // Stores every article record of a reply, new or over the article with the
  // same ID, taking the records' texts over. TIME is written only when
  // `write_time` is set.
  void ApplyArticles(std::vector<ReplyRecord>&& records, bool write_time);
  // Merges the records of one batch of the article index into the article
  // table and stores the new UpdateLastID. A failed fetch stops the merge and
  // the run.
  StepEnd ReconcileArticles(const std::vector<ReplyRecord>& index);
  // Merges the records of one batch of the picture index into the picture
  // table, fetching files, and stores the new PicLastID. A failed fetch stops
  // the merge and the run.
  StepEnd ReconcilePictures(const std::vector<ReplyRecord>& index, bool full);
  // After a complete pass of an index: deletes the local records from
  // `first_absent` on, the numbers the server's index does not reach.
  void DeleteArticlesFrom(int64_t first_absent);
  void DeletePicturesFrom(int64_t first_absent);

 private:
  // Takes the record's texts over.
  void StoreArticle(ReplyRecord&& record, bool write_time);
  // Stores the server's picture record over `stored` (none: a new one) once
  // its files arrived.
  StepEnd StorePicture(const ReplyRecord& record, bool full, const std::optional<Picture>& stored);
  void DeleteArticle(const Article& article);
  // Deletes the picture record and then its files.
  void DeletePicture(const Picture& picture);
  void RemoveFiles(const std::string& folder, int64_t id);
  bool PictureFileMissing(const Picture& picture, bool full);

  ProgramFolder& data_;
  Store& store_;
  ApplyHost& host_;
  ChangeJournal* journal_ = nullptr;
  int64_t run_ = 0;
};

}  // namespace kalvoro
