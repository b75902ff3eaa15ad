// kalvoro-tool export-html DIR
// kalvoro-tool export-vq DIR [--keep-text]
// kalvoro-tool export-zim DIR OUT.zim [--site URL]
#include <malloc.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

#include "cli/command.h"
#include "cli/console.h"
#include "store/program_folder.h"
#include "cli/disk_space_watch.h"
#include "export/article_loop.h"
#include "export/html_export.h"
#include "export/vq_export.h"
#include "export/zim_export.h"

namespace kalvoro::cli {
namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

// The progress text on the error output, a few times a second; Ctrl+C (or
// SIGTERM, from a window that runs the export) asks the export to stop after
// the current article.
class ConsoleProgress : public ExportProgress {
 public:
  ConsoleProgress() {
    previous_ = std::signal(SIGINT, OnInterrupt);
    previous_term_ = std::signal(SIGTERM, OnInterrupt);
  }
  ~ConsoleProgress() override {
    std::signal(SIGINT, previous_);
    std::signal(SIGTERM, previous_term_);
  }
  ConsoleProgress(const ConsoleProgress&) = delete;
  ConsoleProgress& operator=(const ConsoleProgress&) = delete;

  void SetMaximum(int64_t) override {}
  void SetPosition(int64_t) override {}
  // The last count of articles is always printed before the next step's
  // text: a window running the tool reads the articles written from it.
  void ShowText(const std::string& text) override {
    if (ReadImportedCounts(last_) && !ReadImportedCounts(text)) Flush();
    last_ = text;
    shown_ = false;
    ProcessEvents();
  }
  // A text held back is printed once its time comes, also while the export
  // waits for libzim.
  void ProcessEvents() override {
    const auto now = std::chrono::steady_clock::now();
    if (shown_ || now - printed_ < std::chrono::milliseconds(250)) return;
    printed_ = now;
    shown_ = true;
    std::fprintf(stderr, "%s\n", ToConsole(last_).c_str());
  }
  bool CancelRequested() const override { return interrupted != 0; }
  // The last text, when it was held back.
  void Flush() {
    if (!shown_) std::fprintf(stderr, "%s\n", ToConsole(last_).c_str());
    shown_ = true;
  }

 private:
  void (*previous_)(int);
  void (*previous_term_)(int);
  std::string last_;
  bool shown_ = true;
  std::chrono::steady_clock::time_point printed_{};
};

// The closing message on standard output and 0; a failure named on the error
// output as the tool names every error, and 1; 130 for a cancel.
int Report(const char* command, ConsoleProgress& progress, const ExportResult& result) {
  progress.Flush();
  switch (result.outcome) {
    case ExportOutcome::kFinished:
      std::printf("%s\n", ToConsole(result.message).c_str());
      return kExitDone;
    case ExportOutcome::kFailed:
      std::fprintf(stderr, "kalvoro-tool %s: %s\n", command, ToConsole(result.message).c_str());
      return kExitFailed;
    case ExportOutcome::kCancelled:
      break;
  }
  std::fprintf(stderr, "export cancelled\n");
  return kExitCancelled;
}

// libzim's workers start a zstd compressor of about 100 MB of tables for every
// cluster. By default each is mapped anew and unmapped after the cluster, and
// the page faults of both workers queue on the process's one memory map lock.
// Served from one heap that is never trimmed, the tables stay mapped and are
// reused (10% less wall time on 2 cores). Set before libzim starts its threads.
void KeepCompressorMemoryMapped() {
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, -1);
}

}  // namespace

int RunExportHtml(const Args& args) {
  if (args.size() != 1) throw UsageError("expected one program folder");
  ConsoleFlushReporter reporter;
  ProgramFolder data(args[0], reporter);
  HtmlExport exporter(data, RenderSettings{});
  ConsoleProgress progress;
  return Report("export-html", progress, exporter.Run(progress));
}

int RunExportVq(const Args& args) {
  const bool keepText = args.size() == 2 && args[1] == "--keep-text";
  if (args.size() != (keepText ? 2u : 1u)) throw UsageError("expected a program folder and maybe --keep-text");
  ConsoleFlushReporter reporter;
  ProgramFolder data(args[0], reporter);
  VqExport exporter(data, RenderSettings{});
  ConsoleProgress progress;
  return Report("export-vq", progress, exporter.Run(progress, keepText));
}

int RunExportZim(const Args& args) {
  const bool site = args.size() == 4 && args[2] == "--site";
  if (args.size() != (site ? 4u : 2u))
    throw UsageError("expected a program folder, the archive's file name and maybe --site URL");
  KeepCompressorMemoryMapped();
  ConsoleFlushReporter reporter;
  ProgramFolder data(args[0], reporter);
  RenderSettings settings;
  if (site) settings.site_address = args[3];
  ZimExport exporter(data, settings, args[1]);
  ConsoleProgress progress;
  DiskSpaceWatch watch(args[1]);
  const ExportResult result = exporter.Run(progress);
  watch.Stop();
  return Report("export-zim", progress, result);
}

}  // namespace kalvoro::cli
