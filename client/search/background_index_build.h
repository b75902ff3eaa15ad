// A build of the full-text index on a connection and a thread of its own,
// while the program reads and writes through its store: each batch is one
// write transaction of the build's connection, which a writer of the program
// waits for at most a batch's time. Another program writing the file holds
// the build up, never fails it.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <thread>

namespace kalvoro {
class SearchTablesBuild;
}

namespace kalvoro::search {

// Hears of a background build, on the build's thread.
class BuildListener {
 public:
  virtual ~BuildListener() = default;
  // `done` of `total` articles are indexed.
  virtual void Progress(int64_t done, int64_t total) = 0;
  // The build ended: complete, stopped, or failed with `failure` (an Error).
  virtual void Ended(bool complete, std::exception_ptr failure) = 0;
};

class BackgroundIndexBuild {
 public:
  // Opens a connection of its own to the database file and starts; throws
  // Error when the file cannot be opened.
  BackgroundIndexBuild(const std::string& database_path, BuildListener& listener);
  // Stops the build.
  ~BackgroundIndexBuild();
  BackgroundIndexBuild(const BackgroundIndexBuild&) = delete;
  BackgroundIndexBuild& operator=(const BackgroundIndexBuild&) = delete;

  // Stops the build soon (the batch under way is rolled back; the next build
  // goes on from the batches before it) and waits for its thread to end.
  void Stop();

 private:
  void Run();

  std::unique_ptr<SearchTablesBuild> build_;
  BuildListener& listener_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace kalvoro::search
