/*
 * Brings a folder's indexes up to date and writes how far the full-text part has come.
 * CompleteIndexes hands the work to FinishIndexes as a callback, and the full-text build inside it
 * reports through ProgressLine to an IndexProgressLine on the error output. That object remembers
 * the figures last shown, which decides whether a report is written or skipped.
 */
#include "cli/index_build.h"

#include <unistd.h>

#include <cstdio>

#include "search/search_index.h"
#include "store/finish_indexes.h"
#include "store/program_folder.h"
#include "render/markup_link_reader.h"
#include "store/link_counts.h"

namespace kalvoro::cli {
namespace {

class ProgressLine : public BuildProgress {
 public:
  explicit ProgressLine(ProgressStyle style) : line_(stderr, style) {}

  // The answer is true each time, so this progress never asks the build to stop.
  bool Continue(int64_t done, int64_t total) override {
    line_.Show(done, total);
    return true;
  }

 private:
  IndexProgressLine line_;
};

}  // namespace

ProgressStyle ProgressStyleFor(std::FILE* out, bool quiet) {
  if (quiet) return ProgressStyle::kNone;
  return isatty(fileno(out)) ? ProgressStyle::kRedrawn : ProgressStyle::kLines;
}

void IndexProgressLine::Show(int64_t done, int64_t total) {
  // An empty shown_ equals no pair, so the first report passes even when it is 0 of 0.
  if (shown_ == std::pair(done, total)) return;
  shown_ = {done, total};
  const auto count = [](int64_t n) { return static_cast<long long>(n); };
  switch (style_) {
    case ProgressStyle::kRedrawn:
      // The carriage return goes back to the line's start without clearing it, so a text shorter
      // than the last would leave its tail standing.
      std::fprintf(out_, "\rindexed %lld of %lld articles%s", count(done), count(total), done == total ? "\n" : "");
      break;
    case ProgressStyle::kLines: {
      // An empty store counts as complete, which also avoids dividing by zero. With 40 articles, 1
      // to 3 done still give tenth 0 and stay silent after the first line; 4 done give tenth 1 and
      // a new line.
      const int tenth = total == 0 ? 10 : static_cast<int>(done * 10 / total);
      if (tenth == tenth_shown_) return;
      tenth_shown_ = tenth;
      std::fprintf(out_, "indexed %lld of %lld articles\n", count(done), count(total));
      break;
    }
    case ProgressStyle::kNone:
      return;
  }
  // The redrawn text has no newline until the end, so a buffered stream would otherwise hold it
  // back.
  std::fflush(out_);
}

void IndexProgressLine::End() {
  if (style_ != ProgressStyle::kRedrawn || !shown_ || shown_->first == shown_->second) return;
  std::fputc('\n', out_);
  std::fflush(out_);
  // Forgetting the figures makes a second End do nothing.
  shown_.reset();
}

void CompleteIndexes(ProgramFolder& data, search::SearchIndex& index, ProgressStyle style) {
  ProgressLine progress(style);
  FinishIndexes(data.GetStore(), [&] {
    index.Build(progress);
    // Links are followed and counted after the full-text build, within the same callback; their
    // own progress is not shown.
    LinkCounts::Follow(data.GetStore(), MarkupLinks());
    LinkCounts::Build(data.GetStore(), MarkupLinks(), [](int64_t, int64_t) { return true; });
  },
                {.making = [] { std::fprintf(stderr, "making the title indexes\n"); },
                 .postponed = [] {
                   std::fprintf(stderr, "another program holds the database: the title indexes are left for later\n");
                 }});
}

}  // namespace kalvoro::cli
