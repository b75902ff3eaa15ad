// Making the indexes of a program folder from a script: a progress line on
// the error output that each batch of the full-text index rewrites.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>

namespace kalvoro {
class ProgramFolder;
namespace search {
class SearchIndex;
}
}  // namespace kalvoro

namespace kalvoro::cli {

// The progress line of a full-text build on `out`: `done` of `total` articles
// indexed, ending its line once all are. A build reports its end again after
// its last batch (an empty store's, both before and after it): figures just
// shown are not shown again.
class IndexProgressLine {
 public:
  explicit IndexProgressLine(std::FILE* out = stderr) : out_(out) {}

  void Show(int64_t done, int64_t total);
  // Ends the line of a build stopped partway, so that what follows starts on
  // a line of its own.
  void End();

 private:
  std::FILE* out_;
  std::optional<std::pair<int64_t, int64_t>> shown_;
};

// Makes what the folder's indexes lack: the title indexes a stopped fill left
// out, then the articles the full-text index does not cover yet. Stopping the
// program meanwhile loses nothing: the next build resumes.
void CompleteIndexes(ProgramFolder& data, search::SearchIndex& index);

}  // namespace kalvoro::cli
