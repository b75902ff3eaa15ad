// The picture phase: the picture index batch by batch, and the download and
// saving of picture files.
#include "store/article_fields.h"
#include "text/cp1251.h"
#include "store/program_folder.h"
#include "text/edition_text.h"
#include "sync/picture_files.h"
#include "sync/quiet_end.h"
#include "sync/safe_names.h"
#include "sync/sync_messages.h"
#include "sync/upgrade.h"

namespace kalvoro {

// Works through the picture index from the stored resume point. A batch that leaves PicLastID
// unchanged ends the loop. An interrupted pass keeps its resume point, so the next run goes on
// from there; a finished one sets it back to 0.
void Upgrade::SynchronizePictures(bool full) {
  SetState(RunState::kPictureBatch, true);
  AddLogLine(std::string(sync_text::kPicturesStarted));
  IndexPass pass{settings_.PicLastID()};
  for (;;) {
    const int64_t before = settings_.PicLastID();
    RequestPictureBatch(full, pass);
    if (settings_.PicLastID() == before || state_ == RunState::kInterrupted) break;
  }
  if (state_ == RunState::kInterrupted) {
    AddLogLine(std::string(sync_text::kPicturesInterrupted));
  } else {
    // Deletion waits for a pass that ran to its end, because a broken-off pass has not seen the
    // rest of the server's index.
    if (const auto first_absent = pass.FirstAbsent()) applier_.DeletePicturesFrom(*first_absent);
    AddLogLine(std::string(sync_text::kPicturesFinished));
    settings_.SetPicLastID(0);
  }
}

void Upgrade::RequestPictureBatch(bool full, IndexPass& pass) {
  if (state_ == RunState::kInterrupted) return;
  Send("/client/readpic?lastpic=" + std::to_string(settings_.PicLastID()), RunState::kPictureBatch);
  if (state_ == RunState::kInterrupted) return;
  // Taken before the merge, whose picture downloads replace the reply.
  pass.Saw(LastRecordId(reply_text_, kPictureRecordFieldCount));
  applier_.ReconcilePictures(reply_text_, full);
}

bool Upgrade::FetchPicture(const PictureRef& picture, bool full) {
  if (state_ == RunState::kInterrupted) throw QuietEnd();
  if (picture.id == 0) return false;
  // Set before Send, because the reply is handled inside it: SavePicture and the progress display
  // read the picture from here.
  current_picture_ = picture;
  const std::string folder = "/" + AddressSegment(picture.folder) + "/";
  const std::string name = PictureFileName(std::to_string(picture.id), false);
  Send("/pictures/thumbs" + folder + name, RunState::kReducedPicture);
  // The state tells how the reduced picture went: Complete leaves kIdle after a stored one, while
  // a failed request or write leaves kInterrupted and the full one is not asked for.
  if (full && state_ != RunState::kInterrupted) Send("/images" + folder + name, RunState::kFullPicture);
  return state_ != RunState::kInterrupted;
}

// Runs inside Complete while state_ still names the request, which decides between the reduced and
// the full path.
void Upgrade::SavePicture(const std::string& body) {
  const PictureRef& picture = current_picture_;
  const std::string& images = data_.ImagesFolder();
  const std::string path = PicturePath(images, picture.folder, picture.id, state_ == RunState::kFullPicture);
  if (!SavePictureFile(PictureFolderPath(images, picture.folder), path, body)) {
    // The picture did not reach the disk: the run stops rather than count it as loaded.
    AddLogLine(std::string(sync_text::kCannotWrite) + Utf8ToCp1251Lossy(path));
    // Outlasts the return to Complete, whose closing kIdle is not forced.
    SetState(RunState::kInterrupted);
    AddLogLine(std::string(sync_text::kError));
    return;
  }
  AddLogLine(picture.title);
}

}  // namespace kalvoro
