// How kalvoro-tool's export commands show their run: on the console for a
// person (the progress text on the error output a few times a second, the
// closing message on standard output), or with --json as export_events.h's
// lines on standard output for the program that runs the tool. Either way
// Ctrl+C (or SIGTERM, from a window that runs the export) asks the export to
// stop after the current article.
#pragma once

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "export/export_progress.h"
#include "export/export_result.h"

namespace kalvoro::cli {

class ExportOutput : public ExportProgress {
 public:
  ExportOutput();
  ~ExportOutput() override;
  ExportOutput(const ExportOutput&) = delete;
  ExportOutput& operator=(const ExportOutput&) = delete;

  void SetMaximum(int64_t maximum) override { maximum_ = maximum; }
  void SetPosition(int64_t position) override;
  // The last count of articles is always shown before the next step's text.
  void ShowText(const std::string& text) override;
  // A text held back is shown once its time comes, also while the export
  // waits for libzim.
  void ProcessEvents() override;
  bool CancelRequested() const override;

  // Opens the encyclopedia and exports it (`run`), then shows how the export
  // ended; returns the exit status: 0 finished, 1 failed, 130 cancelled.
  virtual int Run(const char* command, const std::function<ExportResult(ExportProgress&)>& run) = 0;
  // Says that the disk of `folder` is full, just before the process ends for
  // it; may be called on any thread.
  virtual void ReportNoRoom(const std::filesystem::path& folder) = 0;

 protected:
  // Shows the progress now.
  virtual void Show(int64_t maximum, int64_t position, const std::string& text) = 0;
  // Shows the last text when it was held back.
  void Flush();
  // The exit status of a result.
  static int ExitStatus(const ExportResult& result);

 private:
  void (*previous_interrupt_)(int);
  void (*previous_terminate_)(int);
  int64_t maximum_ = 0;
  int64_t position_ = 0;
  bool moved_ = false;         // a position came since the last text
  std::string last_;
  bool last_counted_ = false;  // the last text came with a position: a count
  bool shown_ = true;
  std::chrono::steady_clock::time_point shown_at_{};
};

// The output for a person, or with `json` the machine's.
std::unique_ptr<ExportOutput> MakeExportOutput(bool json);

}  // namespace kalvoro::cli
