/*
 * Compares the space that statvfs reports as available to unprivileged users with a floor of 1 MiB
 * (1048576 bytes).
 */
#include "export/disk_room.h"

#include <sys/statvfs.h>

namespace kalvoro {

namespace {

constexpr unsigned long long kMinFreeBytes = 1 << 20;

}  // namespace

bool NearlyFull(const std::filesystem::path& folder) {
  struct statvfs info {};
  return ::statvfs(folder.c_str(), &info) == 0 &&
         static_cast<unsigned long long>(info.f_bavail) * info.f_frsize < kMinFreeBytes;
}

}  // namespace kalvoro
