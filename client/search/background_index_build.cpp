/*
 * Runs an index build on its own thread. The constructor prepares the build and starts the thread,
 * Run hands progress to the listener and reports the end, and Stop ends both.
 */
#include "search/background_index_build.h"

#include "search/language.h"
#include "store/search_tables.h"

namespace kalvoro::search {
namespace {

class ToListener : public BuildProgress {
 public:
  ToListener(BuildListener& listener, const std::atomic<bool>& stopping) : listener_(listener), stopping_(stopping) {}

  bool Continue(int64_t done, int64_t total) override {
    listener_.Progress(done, total);
    return !stopping_;
  }

 private:
  BuildListener& listener_;
  const std::atomic<bool>& stopping_;
};

}  // namespace

BackgroundIndexBuild::BackgroundIndexBuild(const std::string& database_path, BuildListener& listener)
    : build_(std::make_unique<SearchTablesBuild>(database_path, Language())), listener_(listener) {
  // Started in the body, when the members that Run uses are initialised.
  thread_ = std::thread([this] { Run(); });
}

BackgroundIndexBuild::~BackgroundIndexBuild() { Stop(); }

void BackgroundIndexBuild::Stop() {
  // Set before the interrupt, so that Run, catching the error this causes, already sees a stop and
  // reports no failure. The join waits for the listener's last call, so a listener must not call
  // Stop from its callbacks.
  stopping_ = true;
  build_->Interrupt();
  if (thread_.joinable()) thread_.join();
}

void BackgroundIndexBuild::Run() {
  bool complete = false;
  std::exception_ptr failure;
  ToListener progress(listener_, stopping_);
  try {
    complete = build_->Build(progress) == BuildOutcome::kComplete;
  } catch (...) {
    // Failures that the stop made (an interrupted statement) are none.
    if (!stopping_) failure = std::current_exception();
  }
  listener_.Ended(complete, failure);
}

}  // namespace kalvoro::search
