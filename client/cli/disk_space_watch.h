// libzim 8 retries a failed write for ever, so a ZIM export that fills its
// disk would never end; and a write that fails inside its search indexes can
// end the process through std::terminate, past every handler, leaving the
// unfinished archive behind. kalvoro-tool runs the export under this watch:
// when the file system of the archive has almost no room left, before the
// export starts or while it runs, it removes the unfinished archive, reports
// the reason through the export's output and ends the process with status 1; a process that would end
// through std::terminate meanwhile removes it too, and says the same when
// the disk is full. Only one of them ends the process and prints.
#pragma once

#include <atomic>
#include <exception>
#include <filesystem>
#include <thread>

namespace kalvoro::cli {

class ExportOutput;

class DiskSpaceWatch {
 public:
  DiskSpaceWatch(std::filesystem::path destination, ExportOutput& output);
  ~DiskSpaceWatch();
  DiskSpaceWatch(const DiskSpaceWatch&) = delete;
  DiskSpaceWatch& operator=(const DiskSpaceWatch&) = delete;

  // Ends the watch, waiting for a full disk found meanwhile to end the
  // process: what the export reports after it is then the only report.
  void Stop();

 private:
  void Watch();
  [[noreturn]] void EndForFullDisk();
  static void OnTerminate();

  std::filesystem::path destination_;
  std::filesystem::path folder_;
  ExportOutput& output_;
  std::terminate_handler previous_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace kalvoro::cli
