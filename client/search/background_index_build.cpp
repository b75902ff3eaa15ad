#include "search/background_index_build.h"

#include "search/search_index.h"
#include "search/sql_functions.h"
#include "store/database.h"
#include "store/statement.h"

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

bool IsBusy(const SqliteError& error) { return (error.Code() & 0xFF) == SQLITE_BUSY; }

}  // namespace

BackgroundIndexBuild::BackgroundIndexBuild(const std::string& database_path, BuildListener& listener)
    : database_(std::make_unique<Database>(Database::Open(database_path))), listener_(listener) {
  RegisterSearchFunctions(*database_);
  thread_ = std::thread([this] { Run(); });
}

BackgroundIndexBuild::~BackgroundIndexBuild() { Stop(); }

void BackgroundIndexBuild::Stop() {
  stopping_ = true;
  database_->Interrupt();
  if (thread_.joinable()) thread_.join();
}

void BackgroundIndexBuild::Run() {
  bool complete = false;
  std::exception_ptr failure;
  ToListener progress(listener_, stopping_);
  try {
    // A batch that waited its time for another writer is tried again.
    for (;;) {
      try {
        complete = BuildIndex(*database_, progress) == BuildOutcome::kComplete;
        break;
      } catch (const SqliteError& error) {
        if (!IsBusy(error) || stopping_) throw;
      }
    }
  } catch (...) {
    // Failures that the stop made (an interrupted statement) are none.
    if (!stopping_) failure = std::current_exception();
  }
  listener_.Ended(complete, failure);
}

}  // namespace kalvoro::search
