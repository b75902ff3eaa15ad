#include "apply_records.h"

#include "article_fields.h"
#include "data.h"
#include "error.h"
#include "integer_text.h"
#include "picture_files.h"
#include "quiet_end.h"
#include "reply_fields.h"
#include "safe_names.h"
#include "sync_messages.h"
#include "write_batch.h"

namespace kalvoro {
namespace {

// The record's number; a number field holding anything else stops the run.
int64_t RecordId(const TRec& record) {
  const auto id = TryReadInteger(record[0]);
  if (!id) throw Error(std::string(sync_text::kBadRecord) + "'" + record[0] + "'");
  return *id;
}

int64_t LocalId(Cursor& table) { return table.Fields(0).AsInteger(); }

// Stands on the first record after `id` in ID order: the merge goes on there
// whatever the fetch of `id` stored (or refused).
void StandAfter(Cursor& table, int64_t id) {
  if (table.FindKey(std::to_string(id)))
    table.Next();
  else
    table.FindNearest(std::to_string(id + 1));
}

// Where a merge of an index batch starts: at the batch's first number when the
// phase resumes, at the first record otherwise.
void StartMerge(Cursor& table, const std::vector<TRec>& index, int64_t resume) {
  if (resume != 0)
    table.FindNearest(std::to_string(RecordId(index[0])));
  else
    table.First();
}

// The resume point: the record before the cursor, as the next batch starts there.
// A merge stopped by an interrupted fetch resumes at that record, so the next run
// neither skips it nor the records after it.
void StopOrStoreResumePoint(Cursor& table, std::optional<int64_t> stopped_at, int64_t& resume) {
  if (stopped_at) {
    resume = *stopped_at;
    return;
  }
  if (table.IsEmpty()) return;
  table.Prior();
  resume = LocalId(table);
}

// Writes fields 0..count-1 of the record (skipping `skip`) into the record being
// inserted or edited; a value the table cannot take cancels the record and stops
// the run, so no half-written record is ever stored.
void WriteFields(Cursor& table, const TRec& record, int count, int skip) {
  try {
    for (int position = 0; position < count; ++position)
      if (position != skip) table.Fields(position).SetAsString(record[position]);
  } catch (const Error& error) {
    table.Cancel();
    throw Error(std::string(sync_text::kBadRecord) + error.what());
  }
}

}  // namespace

void RecordApplier::StoreArticle(Cursor& articles, const TRec& record, bool write_time) {
  RecordId(record);
  const std::string& title = record[kArticleTitle];
  if (!IsSafeName(title)) {
    host_.AddLogLine(std::string(sync_text::kRefusedTitle) + title);
    return;
  }
  SyncStatistics& counters = host_.Counters();
  if (articles.Locate("ID", record[kArticleId])) {
    articles.Edit();
    ++counters.edited;
    host_.AddLogLine(std::string(sync_text::kChanged) + title);
  } else {
    articles.Insert();
    ++counters.added;
    host_.AddLogLine(std::string(sync_text::kAdded) + title);
  }
  WriteFields(articles, record, kArticleFieldCount, write_time ? -1 : kArticleTime);
  articles.Post();
}

void RecordApplier::ApplyArticles(std::string_view reply, bool write_time) {
  Cursor& articles = data_.tblMain();
  WriteBatch batch(data_.GetDatabase());
  for (const TRec& record : SplitRecords(reply, kArticleFieldCount)) StoreArticle(articles, record, write_time);
  batch.Commit();
  host_.ShowStatistics();
}

void RecordApplier::DeleteCurrent(Cursor& table, int title_field) {
  host_.AddLogLine(std::string(sync_text::kDeleted) + table.Fields(title_field).AsString());
  table.Delete();
  ++host_.Counters().deleted;
}

void RecordApplier::RemoveFiles(const std::string& folder, int64_t id) {
  if (IsSafeName(folder)) RemovePictureFiles(data_.ImagesFolder(), folder, id);
}

void RecordApplier::DeletePicture(Cursor& pictures) {
  const std::string folder = pictures.Fields(kPictureFolder).AsString();
  const int64_t id = LocalId(pictures);
  DeleteCurrent(pictures, kPictureTitle);
  RemoveFiles(folder, id);
}

void RecordApplier::DeleteFrom(Cursor& table, int64_t first_absent, void (RecordApplier::*remove)(Cursor&)) {
  table.SetIndexFieldNames("ID");
  WriteBatch batch(data_.GetDatabase());
  for (table.FindNearest(std::to_string(first_absent)); !table.Eof();) (this->*remove)(table);
  batch.Commit();
  host_.ShowStatistics();
}

void RecordApplier::DeleteArticlesFrom(int64_t first_absent) {
  DeleteFrom(data_.tblMain(), first_absent, &RecordApplier::DeleteArticle);
}

void RecordApplier::DeletePicturesFrom(int64_t first_absent) {
  DeleteFrom(data_.tblPictures(), first_absent, &RecordApplier::DeletePicture);
}

void RecordApplier::ReconcileArticles(std::string_view reply) {
  Cursor& articles = data_.tblMain();
  articles.SetIndexFieldNames("ID");
  const std::vector<TRec> index = SplitRecords(reply, kArticleIndexFieldCount);
  if (index.empty()) return;
  SyncSettings& settings = host_.Settings();
  WriteBatch batch(data_.GetDatabase());
  StartMerge(articles, index, settings.UpdateLastID());

  std::optional<int64_t> stopped_at;
  const auto fetched = [&](int64_t id) {
    host_.GetPages(id, true);
    if (host_.Interrupted()) stopped_at = id;
    return !stopped_at;
  };
  for (size_t i = 0; i < index.size();) {
    const int64_t id = RecordId(index[i]);
    if (articles.Eof() || LocalId(articles) > id) {
      if (!fetched(id)) break;
      StandAfter(articles, id);
      ++i;
    } else if (LocalId(articles) == id) {
      bool same = true;
      for (int position = 0; same && position < kArticleIndexFieldCount; ++position)
        same = articles.Fields(position).AsString() == index[i][position];
      if (same) {
        articles.Next();
      } else {
        if (!fetched(id)) break;
        StandAfter(articles, id);
      }
      ++i;
    } else {
      DeleteArticle(articles);
    }
  }
  int64_t resume = settings.UpdateLastID();
  StopOrStoreResumePoint(articles, stopped_at, resume);
  batch.Commit();
  settings.SetUpdateLastID(resume);
}

bool RecordApplier::PictureFileMissing(Cursor& pictures, bool full) {
  const std::string folder = pictures.Fields(kPictureFolder).AsString();
  return IsSafeName(folder) && !FileExists(PicturePath(data_.ImagesFolder(), folder, LocalId(pictures), full));
}

void RecordApplier::StorePicture(Cursor& pictures, const TRec& record, bool full, bool insert) {
  const PictureRef picture{RecordId(record), record[kPictureFolder], record[kPictureTitle]};
  const auto store = [&](std::optional<bool> loaded) {
    if (insert)
      pictures.Insert();
    else
      pictures.Edit();
    WriteFields(pictures, record, kPictureRecordFieldCount, -1);
    if (loaded) pictures.Fields(kPictureLoaded).SetAsBoolean(*loaded);
    pictures.Post();
  };
  const std::string old_folder = insert ? record[kPictureFolder] : pictures.Fields(kPictureFolder).AsString();
  bool loaded = false;
  try {
    loaded = host_.FetchPicture(picture, full);
  } catch (const QuietEnd&) {
    // A new record is kept without LOADED, so the next run fetches its files.
    if (insert) store(std::nullopt);
    throw;
  }
  // A changed record whose new files did not all arrive keeps its old fields,
  // so the next run sees the change again and fetches them.
  if (insert || loaded) store(loaded);
  // Files left in a collection folder the picture moved out of belong to no record.
  if (loaded && old_folder != record[kPictureFolder]) RemoveFiles(old_folder, picture.id);
  ++(insert ? host_.Counters().added : host_.Counters().edited);
}

void RecordApplier::ReconcilePictures(std::string_view reply, bool full) {
  Cursor& pictures = data_.tblPictures();
  pictures.SetIndexFieldNames("ID");
  const std::vector<TRec> index = SplitRecords(reply, kPictureRecordFieldCount);
  if (index.empty()) return;
  SyncSettings& settings = host_.Settings();
  WriteBatch batch(data_.GetDatabase());
  StartMerge(pictures, index, settings.PicLastID());
  std::optional<int64_t> stopped_at;

  for (size_t pos = 0; pos < index.size();) {
    const TRec& record = index[pos];
    const int64_t id = RecordId(record);
    const bool missing_locally = pictures.Eof() || LocalId(pictures) > id;
    if (!missing_locally && LocalId(pictures) < id) {
      DeletePicture(pictures);
      continue;
    }
    ++pos;
    if (!IsSafeName(record[kPictureFolder])) {
      host_.AddLogLine(std::string(sync_text::kRefusedFolder) + record[kPictureFolder]);
      if (!missing_locally) pictures.Next();
      continue;
    }
    if (missing_locally) {
      StorePicture(pictures, record, full, true);
      if (host_.Interrupted()) {
        stopped_at = id;
        break;
      }
      StandAfter(pictures, id);
      continue;
    }
    bool same = true;
    for (const int position : {kPictureId, kPictureFolder, kPictureTitle, kPictureTime})
      same = same && pictures.Fields(position).AsString() == record[position];
    if (!same) {
      StorePicture(pictures, record, full, false);
      StandAfter(pictures, id);
    } else {
      if (PictureFileMissing(pictures, full)) {
        host_.FetchPicture({id, record[kPictureFolder], record[kPictureTitle]}, full);
        ++host_.Counters().edited;
      }
      pictures.Next();
    }
    if (host_.Interrupted()) {
      stopped_at = id;
      break;
    }
  }
  int64_t resume = settings.PicLastID();
  StopOrStoreResumePoint(pictures, stopped_at, resume);
  batch.Commit();
  settings.SetPicLastID(resume);
}

}  // namespace kalvoro
