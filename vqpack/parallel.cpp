/*
 * Shares the indexes among the calling thread and its helpers through one atomic counter, so
 * whoever finishes early takes the next index.
 */
#include "vqpack/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace vqpack {

void ParallelFor(size_t count, unsigned threads, const std::function<void(size_t, unsigned)>& task) {
  // A count of 0 still leaves one worker, which finds nothing to do.
  threads = static_cast<unsigned>(std::clamp<size_t>(threads, 1, std::max<size_t>(count, 1)));
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr error;
  std::mutex error_mutex;
  auto work = [&](unsigned worker) {
    for (size_t i; !failed && (i = next++) < count;) {
      try {
        task(i, worker);
      } catch (...) {
        std::lock_guard lock(error_mutex);
        if (!error) error = std::current_exception();
        failed = true;
      }
    }
  };
  std::vector<std::thread> helpers;
  for (unsigned w = 1; w < threads; ++w) helpers.emplace_back(work, w);
  work(0);
  // `work` refers to locals here, so every helper must end before the rethrow.
  for (auto& t : helpers) t.join();
  if (error) std::rethrow_exception(error);
}

// The library may report 0 when the number is unknown.
unsigned DefaultThreadCount() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace vqpack
