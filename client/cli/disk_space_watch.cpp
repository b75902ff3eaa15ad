#include "cli/disk_space_watch.h"

#include <sys/statvfs.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "cli/console.h"
#include "text/cp1251_literal.h"
#include "export/temporary_output.h"

namespace kalvoro::cli {

using namespace literals;

namespace {

// Less room than this counts as a full disk: the archive's last parts (its
// directory and the search indexes) need more than that.
constexpr unsigned long long kMinFreeBytes = 1 << 20;
constexpr auto kInterval = std::chrono::milliseconds(100);

}  // namespace

DiskSpaceWatch::DiskSpaceWatch(std::filesystem::path destination)
    : destination_(std::filesystem::absolute(destination).lexically_normal()), thread_([this] { Watch(); }) {}

DiskSpaceWatch::~DiskSpaceWatch() {
  stop_ = true;
  thread_.join();
}

void DiskSpaceWatch::Watch() {
  const std::string folder = destination_.parent_path().string();
  while (!stop_) {
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) == 0 &&
        static_cast<unsigned long long>(info.f_bavail) * info.f_frsize < kMinFreeBytes) {
      TemporaryOutput::RemoveLeftovers(destination_);
      std::fprintf(stderr, "\n%s%s\n", ToConsole("Недостаточно места на диске: "_cp).c_str(), folder.c_str());
      std::_Exit(1);
    }
    std::this_thread::sleep_for(kInterval);
  }
}

}  // namespace kalvoro::cli
