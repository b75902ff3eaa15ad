// What the export benchmarks share: a store that prints flush failures, a
// progress display that shows nothing, and the processor time of the run.
#pragma once

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/cp1251.h"
#include "store/program_folder.h"
#include "export/export_progress.h"
#include "export/export_result.h"

namespace kalvoro {

class PrintingReporter : public FlushFailureReporter {
 public:
  void ReportFlushFailure(const std::string& message) override {
    std::fprintf(stderr, "%s\n", Cp1251ToUtf8(message).c_str());
  }
};

class SilentProgress : public ExportProgress {
 public:
  void SetMaximum(int64_t) override {}
  void SetPosition(int64_t) override {}
  void ShowText(const std::string&) override {}
  void ProcessEvents() override {}
  bool CancelRequested() const override { return false; }
};

// A run that did not finish measures nothing: the benchmark ends with its message.
inline void MustFinish(const ExportResult& result) {
  if (result.outcome == ExportOutcome::kFinished) return;
  std::fprintf(stderr, "export did not finish: %s\n", Cp1251ToUtf8(result.message).c_str());
  std::exit(1);
}

inline double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// Processor time of this process and of its finished children.
inline double CpuSeconds() {
  rusage self{};
  rusage children{};
  getrusage(RUSAGE_SELF, &self);
  getrusage(RUSAGE_CHILDREN, &children);
  return Seconds(self.ru_utime) + Seconds(self.ru_stime) + Seconds(children.ru_utime) + Seconds(children.ru_stime);
}

}  // namespace kalvoro
