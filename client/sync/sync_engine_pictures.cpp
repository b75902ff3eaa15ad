// The picture phase: the picture index batch by batch, and the download and
// saving of picture files.
#include "store/article_fields.h"
#include "store/program_folder.h"
#include "sync/picture_files.h"
#include "sync/reply_fields.h"
#include "sync/safe_names.h"
#include "sync/sync_engine.h"
#include "sync/sync_messages.h"
#include "text/cp1251.h"
#include "text/edition_text.h"

namespace kalvoro {

// Repeats batches from the stored resume point, PicLastID, until one stops the run or leaves that
// point unmoved. A stopped pass returns before the deletion and the reset, so the next run resumes
// where this one got to.
StepEnd SyncEngine::SynchronizePictures(bool full) {
  state_ = RunState::kPictureBatch;
  AddLogLine(std::string(sync_text::kPicturesStarted));
  IndexPass pass{settings_.PicLastID()};
  StepEnd end;
  for (;;) {
    const int64_t before = settings_.PicLastID();
    if ((end = RequestPictureBatch(full, pass)) || settings_.PicLastID() == before) break;
  }
  if (end) {
    AddLogLine(std::string(sync_text::kPicturesInterrupted));
    return end;
  }
  // Only a pass that ran to its end proves what the server lacks. If the highest number seen was
  // 120, deletion starts at 121; an empty index from point 0 deletes nothing.
  if (const auto first_absent = pass.FirstAbsent()) applier_.DeletePicturesFrom(*first_absent);
  AddLogLine(std::string(sync_text::kPicturesFinished));
  // Back to 0, so the next pass covers the whole index again.
  settings_.SetPicLastID(0);
  return std::nullopt;
}

StepEnd SyncEngine::RequestPictureBatch(bool full, IndexPass& pass) {
  const Reply reply = Send("/client/readpic?lastpic=" + std::to_string(settings_.PicLastID()), RunState::kPictureBatch);
  if (reply.stop) return reply.stop;
  const std::vector<ReplyRecord> index = SplitRecords(reply.body, kPictureRecordFieldCount);
  // Noted before the records are applied, so the pass knows the highest number received from the
  // server.
  pass.Saw(LastRecordId(index));
  return applier_.ReconcilePictures(index, full);
}

PictureFetch SyncEngine::FetchPicture(const PictureRef& picture, bool full) {
  // Number 0 ends here, before any request is sent.
  if (picture.id == 0) return {};
  // SavePicture takes the folder, number and title from this field, so it must be set before the
  // first download.
  current_picture_ = picture;
  const std::string path = "/" + AddressSegment(picture.folder) + "/" + PictureFileName(std::to_string(picture.id), false);
  // The reduced file comes first, also when the full one is wanted; a stop here leaves the full
  // one unrequested.
  if (StepEnd stop = FetchPictureFile("/pictures/thumbs" + path, false)) return {false, std::move(stop)};
  if (full)
    if (StepEnd stop = FetchPictureFile("/images" + path, true)) return {false, std::move(stop)};
  return {true, std::nullopt};
}

StepEnd SyncEngine::FetchPictureFile(const std::string& path, bool full) {
  const Reply reply = Send(path, full ? RunState::kFullPicture : RunState::kReducedPicture);
  if (reply.stop) return reply.stop;
  return SavePicture(full, reply.body);
}

StepEnd SyncEngine::SavePicture(bool full, const std::string& body) {
  const PictureRef& picture = current_picture_;
  const std::string& images = data_.ImagesFolder();
  const std::string path = PicturePath(images, picture.folder, picture.id, full);
  // A failed write becomes a stop, which FetchPictureFile and FetchPicture pass up to their
  // caller.
  if (!SavePictureFile(PictureFolderPath(images, picture.folder), path, body)) {
    // The picture did not reach the disk: the run stops rather than count it as loaded.
    std::string cause = std::string(sync_text::kCannotWrite) + Utf8ToCp1251Lossy(path);
    AddLogLine(cause);
    AddLogLine(std::string(sync_text::kError));
    return SyncStop{SyncOutcome::kInterrupted, std::move(cause)};
  }
  // The title is logged once per saved file, so a picture fetched in both sizes appears twice.
  AddLogLine(picture.title);
  return std::nullopt;
}

}  // namespace kalvoro
