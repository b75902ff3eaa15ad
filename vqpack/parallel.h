// Runs independent tasks on a few threads.
#pragma once

#include <cstddef>
#include <functional>

namespace vqpack {

// Calls task(index, worker) for every index below `count` on up to `threads` threads
// (worker < threads). The first exception a task throws is rethrown once all have stopped.
void ParallelFor(size_t count, unsigned threads, const std::function<void(size_t, unsigned)>& task);

// The threads worth using on this machine.
unsigned DefaultThreadCount();

}  // namespace vqpack
