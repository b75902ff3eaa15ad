// libzim 8 retries a failed write for ever, so a ZIM export that fills its
// disk would never end. kalvoro-tool runs the export with this watch: when
// the file system of the archive has almost no room left, it removes the
// unfinished archive, prints the reason and ends the process.
#pragma once

#include <atomic>
#include <filesystem>
#include <thread>

namespace kalvoro::cli {

class DiskSpaceWatch {
 public:
  explicit DiskSpaceWatch(std::filesystem::path destination);
  ~DiskSpaceWatch();
  DiskSpaceWatch(const DiskSpaceWatch&) = delete;
  DiskSpaceWatch& operator=(const DiskSpaceWatch&) = delete;

 private:
  void Watch();

  std::filesystem::path destination_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace kalvoro::cli
