/*
 * Shows the progress of an export and its outcome, as console text or as JSON lines, and turns the
 * outcome into an exit status. The running export reports positions and texts to the base class,
 * which holds back the latest text and passes it to the derived class's Show at limited intervals.
 * Both Run methods flush the waiting text before they print the outcome. SIGINT and SIGTERM only
 * set a flag, which the export sees when it asks whether to cancel.
 */
#include "cli/export_output.h"

#include <cstdio>

#include "cli/command.h"
#include "cli/console.h"
#include "export/export_events.h"
#include "export/zim_export.h"
#include "text/cp1251.h"

namespace kalvoro::cli {

namespace {

constexpr auto kShowInterval = std::chrono::milliseconds(250);

// The type a signal handler may write to. Nothing here sets it back to 0, so a request to cancel
// holds for the rest of the process.
volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

// The progress text on the error output, the closing message on standard
// output, a failure named on the error output as the tool names every error.
class ConsoleOutput : public ExportOutput {
 public:
  // An exception from the export passes through to the caller; only failures returned as a result
  // are printed here.
  int Run(const char* command, const std::function<ExportResult(ExportProgress&)>& run) override {
    const ExportResult result = run(*this);
    Flush();
    switch (result.outcome) {
      case ExportOutcome::kFinished:
        std::printf("%s\n", ToConsole(result.message).c_str());
        break;
      case ExportOutcome::kFailed:
        std::fprintf(stderr, "kalvoro-tool %s: %s\n", command, ToConsole(result.message).c_str());
        break;
      case ExportOutcome::kCancelled:
        std::fprintf(stderr, "export cancelled\n");
        break;
    }
    return ExitStatus(result);
  }
  void ReportNoRoom(const std::filesystem::path& folder) override {
    std::fprintf(stderr, "\n%s%s\n", ToConsole(zim_export_texts::kNoRoom).c_str(), folder.c_str());
  }

 private:
  void Show(int64_t, int64_t, const std::string& text) override {
    std::fprintf(stderr, "%s\n", ToConsole(text).c_str());
  }
};

// Every event a line of standard output, flushed at once; a failure to open
// the encyclopedia too is an outcome.
class JsonOutput : public ExportOutput {
 public:
  int Run(const char*, const std::function<ExportResult(ExportProgress&)>& run) override {
    const ExportResult result = RunExport([&](ExportResult& ended) { ended = run(*this); });
    Flush();
    Print(OutcomeEventLine(result));
    return ExitStatus(result);
  }
  void ReportNoRoom(const std::filesystem::path& folder) override {
    Print(FailureEventLine(std::string(zim_export_texts::kNoRoom) + Utf8ToCp1251Lossy(folder.string())));
  }

 private:
  void Show(int64_t maximum, int64_t position, const std::string& text) override {
    Print(ProgressEventLine(maximum, position, text));
  }
  static void Print(const std::string& line) {
    std::fprintf(stdout, "%s\n", line.c_str());
    // Output to a pipe is buffered in blocks, so without the flush a reading program would get
    // events late.
    std::fflush(stdout);
  }
};

}  // namespace

// Keeps the handlers found at construction so that the destructor can put them back.
ExportOutput::ExportOutput()
    : previous_interrupt_(std::signal(SIGINT, OnInterrupt)), previous_terminate_(std::signal(SIGTERM, OnInterrupt)) {}

ExportOutput::~ExportOutput() {
  std::signal(SIGINT, previous_interrupt_);
  std::signal(SIGTERM, previous_terminate_);
}

void ExportOutput::SetPosition(int64_t position) {
  position_ = position;
  moved_ = true;
}

void ExportOutput::ShowText(const std::string& text) {
  // A waiting text that came with a new position must not be lost to one that came without. After
  // SetPosition(5), text A and then text B, A is shown first, even within the interval; had the
  // position moved again before B, A could be dropped. The position still belongs to A at this
  // point.
  if (last_counted_ && !moved_) Flush();
  last_ = text;
  last_counted_ = moved_;
  moved_ = false;
  shown_ = false;
  ProcessEvents();
}

void ExportOutput::ProcessEvents() {
  const auto now = std::chrono::steady_clock::now();
  // With a text shown at 0 ms, one arriving at 100 ms waits, and a call at 260 ms shows it or
  // whatever has replaced it.
  if (shown_ || now - shown_at_ < kShowInterval) return;
  shown_at_ = now;
  Flush();
}

bool ExportOutput::CancelRequested() const { return interrupted != 0; }

// Shows each text at most once, so calling it again before a new text arrives does nothing.
void ExportOutput::Flush() {
  if (!shown_) Show(maximum_, position_, last_);
  shown_ = true;
}

int ExportOutput::ExitStatus(const ExportResult& result) {
  switch (result.outcome) {
    case ExportOutcome::kFinished:
      return kExitDone;
    case ExportOutcome::kFailed:
      return kExitFailed;
    case ExportOutcome::kCancelled:
      break;
  }
  return kExitCancelled;
}

std::unique_ptr<ExportOutput> MakeExportOutput(bool json) {
  if (json) return std::make_unique<JsonOutput>();
  return std::make_unique<ConsoleOutput>();
}

}  // namespace kalvoro::cli
