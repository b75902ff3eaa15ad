#include "cli/index_build.h"

#include <cstdio>

#include "search/search_index.h"
#include "store/program_folder.h"
#include "store/store.h"

namespace kalvoro::cli {
namespace {

class ProgressLine : public search::BuildProgress {
 public:
  bool Continue(int64_t done, int64_t total) override {
    line_.Show(done, total);
    return true;
  }

 private:
  IndexProgressLine line_;
};

}  // namespace

void IndexProgressLine::Show(int64_t done, int64_t total) {
  if (shown_ == std::pair(done, total)) return;
  shown_ = {done, total};
  std::fprintf(out_, "\rindexed %lld of %lld articles%s", static_cast<long long>(done),
               static_cast<long long>(total), done == total ? "\n" : "");
  std::fflush(out_);
}

void IndexProgressLine::End() {
  if (!shown_ || shown_->first == shown_->second) return;
  std::fputc('\n', out_);
  std::fflush(out_);
  shown_.reset();
}

void CompleteIndexes(ProgramFolder& data, search::SearchIndex& index) {
  Store& store = data.GetStore();
  if (store.LacksIndexes()) {
    std::fprintf(stderr, "making the title indexes\n");
    if (!store.RestoreIndexes())
      std::fprintf(stderr, "another program holds the database: the title indexes are left for later\n");
  }
  ProgressLine progress;
  index.Build(progress);
}

}  // namespace kalvoro::cli
