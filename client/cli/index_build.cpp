#include "cli/index_build.h"

#include <cstdio>

#include "search/search_index.h"

namespace kalvoro::cli {
namespace {

class ProgressLine : public search::BuildProgress {
 public:
  bool Continue(int64_t done, int64_t total) override {
    std::fprintf(stderr, "\rindexed %lld of %lld articles", static_cast<long long>(done),
                 static_cast<long long>(total));
    std::fflush(stderr);
    return true;
  }
};

}  // namespace

void BuildSearchIndex(search::SearchIndex& index) {
  ProgressLine progress;
  index.Build(progress);
  std::fprintf(stderr, "\n");
}

}  // namespace kalvoro::cli
