/*
 * Ties a full-text index to a program folder and keeps two builds from overlapping: clearing,
 * building and starting anew each end the background build first.
 */
#include "search/attached_search_index.h"

#include "store/program_folder.h"

namespace kalvoro::search {
namespace {

class ProgressCall : public BuildProgress {
 public:
  explicit ProgressCall(const TextIndex::Progress& progress) : progress_(progress) {}
  bool Continue(int64_t done, int64_t total) override { return progress_(done, total); }

 private:
  const TextIndex::Progress& progress_;
};

}  // namespace

AttachedSearchIndex::AttachedSearchIndex(ProgramFolder& data) : data_(data), index_(data) {
  data_.AttachTextIndex(this);
}

// The build is stopped before the folder lets go of the index, so its thread has ended by then.
AttachedSearchIndex::~AttachedSearchIndex() {
  StopBackgroundBuild();
  data_.AttachTextIndex(nullptr);
}

void AttachedSearchIndex::BuildInBackground(BuildListener& listener) {
  // Assigning alone would construct the new build while the old one still ran.
  StopBackgroundBuild();
  background_ = std::make_unique<BackgroundIndexBuild>(data_.DatabaseFile(), listener);
}

void AttachedSearchIndex::StopBackgroundBuild() { background_.reset(); }

void AttachedSearchIndex::Clear() {
  StopBackgroundBuild();
  index_.Clear();
}

bool AttachedSearchIndex::Build(const Progress& progress) {
  StopBackgroundBuild();
  ProgressCall call(progress);
  return index_.Build(call) == BuildOutcome::kComplete;
}

}  // namespace kalvoro::search
