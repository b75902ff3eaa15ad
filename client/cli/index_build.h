// Making the indexes of a program folder from a script: a progress line on
// the error output that each batch of the full-text index rewrites.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

namespace kalvoro {
class ProgramFolder;
namespace search {
class SearchIndex;
}
}  // namespace kalvoro

namespace kalvoro::cli {

// The progress line of a full-text build: `done` of `total` articles
// indexed, ending its line once all are. A build reports its end again after
// its last batch (an empty store's, both before and after it): figures just
// shown are not shown again.
class IndexProgressLine {
 public:
  void Show(int64_t done, int64_t total);

 private:
  std::optional<std::pair<int64_t, int64_t>> shown_;
};

// Makes what the folder's indexes lack: the title indexes a stopped fill left
// out, then the articles the full-text index does not cover yet. Stopping the
// program meanwhile loses nothing: the next build resumes.
void CompleteIndexes(ProgramFolder& data, search::SearchIndex& index);

}  // namespace kalvoro::cli
