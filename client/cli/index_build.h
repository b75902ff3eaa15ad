// Making the indexes of a program folder from a script, with the progress of
// the full-text index on the error output.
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

// How a command shows a long step's progress on its error output: one line
// redrawn in place on a terminal, as curl and wget do; elsewhere (a log, a
// pipe) a plain line at the start and at every tenth; nothing when quiet.
enum class ProgressStyle { kRedrawn, kLines, kNone };

// The style for `out`: redrawn on a terminal, lines otherwise, none when quiet.
ProgressStyle ProgressStyleFor(std::FILE* out, bool quiet);

// The progress of a full-text build on `out`: `done` of `total` articles
// indexed, ending its line once all are. A build reports its end again after
// its last batch (an empty store's, both before and after it): figures just
// shown are not shown again.
class IndexProgressLine {
 public:
  IndexProgressLine(std::FILE* out, ProgressStyle style) : out_(out), style_(style) {}

  void Show(int64_t done, int64_t total);
  // Ends the redrawn line of a build stopped partway, so that what follows
  // starts on a line of its own.
  void End();

 private:
  std::FILE* out_;
  ProgressStyle style_;
  std::optional<std::pair<int64_t, int64_t>> shown_;
  int tenth_shown_ = -1;  // the tenth of the last plain line
};

// Makes what the folder's indexes lack: the articles the full-text index does
// not cover yet, then the title indexes a stopped fill left out. Stopping the
// program meanwhile loses nothing: the next build resumes.
void CompleteIndexes(ProgramFolder& data, search::SearchIndex& index, ProgressStyle style);

}  // namespace kalvoro::cli
