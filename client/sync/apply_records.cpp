#include "sync/apply_records.h"

#include <functional>
#include <limits>
#include <vector>

#include "store/change_journal.h"
#include "store/program_folder.h"
#include "text/error.h"
#include "sync/id_merge.h"
#include "text/integer_text.h"
#include "sync/picture_files.h"
#include "sync/record_values.h"
#include "sync/safe_names.h"
#include "store/article_fields.h"
#include "sync/sync_messages.h"
#include "sync/write_batch.h"

namespace kalvoro {
namespace {

// The record's number; a number field holding anything else stops the run.
int64_t RecordId(const ReplyRecord& record) {
  const auto id = TryReadInteger(record[0]);
  if (!id) throw Error(std::string(sync_text::kBadRecord) + "'" + record[0] + "'");
  return *id;
}

using IdBefore = std::function<std::optional<int64_t>(int64_t)>;

// One batch of an index merged into its table in one flush. The walk starts
// at the batch's first number when the phase resumes, at the first record
// otherwise. The resume point moves only once the batch is on disk; a walk
// stopped by an interrupted fetch resumes at that record, so the next run
// neither skips it nor the records after it.
template <typename Local>
void MergeBatch(Store& store, const std::vector<ReplyRecord>& index, typename LocalRecords<Local>::Read read,
                const IdBefore& before, const MergeSteps<ReplyRecord, Local>& steps, int64_t resume,
                const std::function<void(int64_t)>& store_resume) {
  WriteBatch batch(store);
  LocalRecords<Local> local(std::move(read),
                            resume != 0 ? RecordId(index[0]) : std::numeric_limits<int64_t>::min());
  std::optional<int64_t> next = MergeById(index, local, steps);
  if (!next) next = ResumePoint(local, before);
  batch.Commit();
  store_resume(next.value_or(resume));
}

// Deletes the records from `first` on, in ID order, in one flush.
template <typename Local>
void DeleteFrom(Store& store, int64_t first, const typename LocalRecords<Local>::Read& read,
                const std::function<void(const Local&)>& remove) {
  constexpr int kPage = 256;
  WriteBatch batch(store);
  for (int64_t from = first;;) {
    const std::vector<Local> page = read(from, kPage);
    for (const Local& record : page) remove(record);
    if (page.size() < static_cast<size_t>(kPage)) break;
    from = page.back().id + 1;
  }
  batch.Commit();
}

}  // namespace

RecordApplier::RecordApplier(ProgramFolder& data, ApplyHost& host) : data_(data), store_(data.GetStore()), host_(host) {}

void RecordApplier::StoreArticle(ReplyRecord&& record, bool write_time) {
  const int64_t id = RecordId(record);
  const std::string& title = record[kArticleTitle];
  if (!IsSafeName(title)) {
    host_.AddLogLine(std::string(sync_text::kRefusedTitle) + title);
    return;
  }
  SyncStatistics& counters = host_.Counters();
  // The journal keeps the stored article's text; without it a lookup of the ID is enough.
  const std::optional<Article> before = journal_ ? store_.ById(id, WithText::kYes) : std::nullopt;
  const bool exists = journal_ ? before.has_value() : store_.ArticleExists(id);
  if (exists) {
    ++counters.edited;
    host_.AddLogLine(std::string(sync_text::kChanged) + title);
  } else {
    ++counters.added;
    host_.AddLogLine(std::string(sync_text::kAdded) + title);
  }
  Article article = ArticleFromRecord(std::move(record));
  if (!write_time) {
    const std::optional<Article> stored = exists && !before ? store_.ById(id, WithText::kNo) : before;
    article.time = stored ? stored->time : std::string();
  }
  if (exists)
    store_.Upsert(article);
  else
    store_.Insert(article);
  if (journal_) journal_->Record(run_, before, article);
}

void RecordApplier::ApplyArticles(std::vector<ReplyRecord>&& records, bool write_time) {
  WriteBatch batch(store_);
  for (ReplyRecord& record : records) StoreArticle(std::move(record), write_time);
  batch.Commit();
  host_.ShowStatistics();
}

void RecordApplier::DeleteArticle(const Article& article) {
  host_.AddLogLine(std::string(sync_text::kDeleted) + article.title);
  const std::optional<Article> before = journal_ ? store_.ById(article.id, WithText::kYes) : std::nullopt;
  store_.DeleteArticle(article.id);
  if (before) journal_->Record(run_, before, std::nullopt);
  ++host_.Counters().deleted;
}

void RecordApplier::RemoveFiles(const std::string& folder, int64_t id) {
  if (IsSafeName(folder)) RemovePictureFiles(data_.ImagesFolder(), folder, id);
}

void RecordApplier::DeletePicture(const Picture& picture) {
  host_.AddLogLine(std::string(sync_text::kDeleted) + picture.title);
  store_.DeletePicture(picture.id);
  ++host_.Counters().deleted;
  RemoveFiles(picture.folder, picture.id);
}

void RecordApplier::DeleteArticlesFrom(int64_t first_absent) {
  DeleteFrom<Article>(
      store_, first_absent,
      [this](int64_t from, int limit) { return store_.ArticlesFromId(from, limit, WithText::kNo); },
      [this](const Article& article) { DeleteArticle(article); });
  host_.ShowStatistics();
}

void RecordApplier::DeletePicturesFrom(int64_t first_absent) {
  DeleteFrom<Picture>(
      store_, first_absent, [this](int64_t from, int limit) { return store_.PicturesFromId(from, limit); },
      [this](const Picture& picture) { DeletePicture(picture); });
  host_.ShowStatistics();
}

StepEnd RecordApplier::ReconcileArticles(const std::vector<ReplyRecord>& index) {
  if (index.empty()) return std::nullopt;
  StepEnd end;
  // A fetched article is stored (or refused) by the fetch; the walk reads the table afresh after it.
  const auto fetched = [&](int64_t id) {
    end = host_.GetPages(id, true);
    return end ? MergeStep::kStop : MergeStep::kChanged;
  };
  MergeSteps<ReplyRecord, Article> steps;
  steps.id_of = RecordId;
  steps.missing = [&](const ReplyRecord&, int64_t id) { return fetched(id); };
  steps.both = [&](const ReplyRecord& record, const Article& local) {
    return SameIndexFields(local, record) ? MergeStep::kKept : fetched(local.id);
  };
  steps.surplus = [this](const Article& local) { DeleteArticle(local); };
  SyncSettings& settings = host_.Settings();
  MergeBatch<Article>(
      store_, index, [this](int64_t from, int limit) { return store_.ArticlesFromId(from, limit, WithText::kNo); },
      [this](int64_t id) { return store_.ArticleIdBefore(id); }, steps, settings.UpdateLastID(),
      [&settings](int64_t resume) { settings.SetUpdateLastID(resume); });
  return end;
}

bool RecordApplier::PictureFileMissing(const Picture& picture, bool full) {
  return IsSafeName(picture.folder) &&
         !FileExists(PicturePath(data_.ImagesFolder(), picture.folder, picture.id, full));
}

StepEnd RecordApplier::StorePicture(const ReplyRecord& record, bool full, const std::optional<Picture>& stored) {
  const PictureRef picture{RecordId(record), record[kPictureFolder], record[kPictureTitle]};
  const auto store = [&](std::optional<bool> loaded) {
    Picture value = PictureFromRecord(record);
    value.loaded = loaded;
    store_.Upsert(value);
  };
  PictureFetch fetch = host_.FetchPicture(picture, full);
  // A changed record whose new files did not all arrive keeps its old fields,
  // so the next run sees the change again and fetches them.
  if (!stored || fetch.loaded) store(fetch.loaded);
  // Files left in a collection folder the picture moved out of belong to no record.
  if (stored && fetch.loaded && stored->folder != picture.folder) RemoveFiles(stored->folder, picture.id);
  ++(stored ? host_.Counters().edited : host_.Counters().added);
  return std::move(fetch.stop);
}

StepEnd RecordApplier::ReconcilePictures(const std::vector<ReplyRecord>& index, bool full) {
  if (index.empty()) return std::nullopt;
  // A folder that could leave the images folder: the record is passed over.
  const auto refused = [this](const ReplyRecord& record) {
    if (IsSafeName(record[kPictureFolder])) return false;
    host_.AddLogLine(std::string(sync_text::kRefusedFolder) + record[kPictureFolder]);
    return true;
  };
  StepEnd end;
  const auto unless_stopped = [&](StepEnd stop, MergeStep step) {
    end = std::move(stop);
    return end ? MergeStep::kStop : step;
  };
  MergeSteps<ReplyRecord, Picture> steps;
  steps.id_of = RecordId;
  steps.missing = [&](const ReplyRecord& record, int64_t) {
    if (refused(record)) return MergeStep::kKept;
    return unless_stopped(StorePicture(record, full, std::nullopt), MergeStep::kChanged);
  };
  steps.both = [&](const ReplyRecord& record, const Picture& local) {
    if (refused(record)) return MergeStep::kKept;
    if (!SamePictureFields(local, record))
      return unless_stopped(StorePicture(record, full, local), MergeStep::kChanged);
    if (!PictureFileMissing(local, full)) return MergeStep::kKept;
    PictureFetch fetch = host_.FetchPicture({local.id, record[kPictureFolder], record[kPictureTitle]}, full);
    ++host_.Counters().edited;
    return unless_stopped(std::move(fetch.stop), MergeStep::kKept);
  };
  steps.surplus = [this](const Picture& local) { DeletePicture(local); };
  SyncSettings& settings = host_.Settings();
  MergeBatch<Picture>(
      store_, index, [this](int64_t from, int limit) { return store_.PicturesFromId(from, limit); },
      [this](int64_t id) { return store_.PictureIdBefore(id); }, steps, settings.PicLastID(),
      [&settings](int64_t resume) { settings.SetPicLastID(resume); });
  return end;
}

}  // namespace kalvoro
