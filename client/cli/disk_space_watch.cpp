/*
 * Polls the room left in the archive's folder from a background thread and also hooks
 * std::terminate for the whole process. The handler is a static function that finds its object
 * through one global pointer, so only one watch may exist at a time.
 */
#include "cli/disk_space_watch.h"

#include <chrono>
#include <cstdlib>
#include <mutex>

#include "cli/export_output.h"
#include "export/disk_room.h"
#include "export/temporary_output.h"

namespace kalvoro::cli {

namespace {

constexpr auto kInterval = std::chrono::milliseconds(100);

// Held by the thread that ends the process: another that would end it too
// (the watch, a thread in std::terminate) waits here until it has.
std::mutex ending;
std::atomic<DiskSpaceWatch*> watching{nullptr};

}  // namespace

DiskSpaceWatch::DiskSpaceWatch(std::filesystem::path destination, ExportOutput& output)
    : destination_(std::filesystem::absolute(destination).lexically_normal()),
      folder_(destination_.parent_path()),
      output_(output),
      previous_(std::set_terminate(OnTerminate)) {
  watching = this;
  if (NearlyFull(folder_)) EndForFullDisk();
  thread_ = std::thread([this] { Watch(); });
}

DiskSpaceWatch::~DiskSpaceWatch() { Stop(); }

void DiskSpaceWatch::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  // The exchange lets only the first call restore the old handler; the destructor's call after an
  // explicit Stop() changes nothing.
  if (watching.exchange(nullptr)) std::set_terminate(previous_);
}

void DiskSpaceWatch::Watch() {
  while (!stop_) {
    if (NearlyFull(folder_)) EndForFullDisk();
    std::this_thread::sleep_for(kInterval);
  }
}

void DiskSpaceWatch::EndForFullDisk() {
  ending.lock();
  TemporaryOutput::RemoveLeftovers(destination_);
  output_.ReportNoRoom(folder_);
  std::_Exit(1);
}

void DiskSpaceWatch::OnTerminate() {
  DiskSpaceWatch* watch = watching;
  if (!watch) std::abort();
  // Tested before locking, because EndForFullDisk takes the same mutex itself and a second lock by
  // this thread would deadlock.
  if (NearlyFull(watch->folder_)) watch->EndForFullDisk();
  ending.lock();
  TemporaryOutput::RemoveLeftovers(watch->destination_);
  watch->previous_();
}

}  // namespace kalvoro::cli
