/*
 * Runs the one job the command line asks for and prints its result to standard output.
 * ParseCommandLine picks the job and the options, and the switch hands them to the packing,
 * unpacking, repeat, info or test code. Jobs that can end in a PackFailure go through RunJob,
 * which turns it into a printed message and the failure status. The timed jobs start their own
 * Stopwatch just before the work.
 */
#include "vqpack/driver.h"

#include <chrono>
#include <cstdio>

#include "vqpack/info.h"
#include "vqpack/pack.h"
#include "vqpack/pack_error.h"
#include "vqpack/pack_options.h"
#include "vqpack/parallel.h"
#include "vqpack/repeats.h"
#include "vqpack/test_source.h"
#include "vqpack/unpack.h"

namespace vqpack {
namespace {

// A POSIX shell sees this as 255, since an exit status keeps the low eight bits.
constexpr int kFailureStatus = -1;

int PrintFailure(const PackFailure& failure) {
  // Messages such as "error: unknown codepage 99\n" already end their line, so this newline leaves
  // an empty line after them.
  std::printf("%s\n", failure.what());
  return kFailureStatus;
}

// Elapsed time from the end of option parsing.
class Stopwatch {
 public:
  double Seconds() const {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    // Time is cut to whole milliseconds before it becomes seconds: 1239.9 ms gives 1.239, printed
    // as 1.24.
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()) / 1000.0;
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Runs a job; a failure prints its message and gives the failure status.
template <typename Job>
int RunJob(Job job) {
  try {
    job();
    return 0;
  } catch (const PackFailure& failure) {
    // Other exception types, such as std::bad_alloc, are not caught here and leave RunVqpack.
    return PrintFailure(failure);
  }
}

}  // namespace

int RunVqpack(const std::vector<std::string>& args) {
  const CommandLine cl = ParseCommandLine(args);
  const PackOptions& o = cl.options;
  switch (cl.job) {
    case Job::kUsage:
      std::fputs(UsageText(), stdout);
      return kFailureStatus;
    case Job::kInfo:
      return RunJob([&] { std::fputs(FormatInfo(ReadInfo(cl.source)).c_str(), stdout); });
    case Job::kTest:
      std::fputs(FormatSourceTest(TestSource(cl.source)).c_str(), stdout);
      // The status is 0 even when the tested source has errors; the printed report carries them.
      return 0;
    case Job::kPack:
      return RunJob([&] {
        const Stopwatch clock;
        const uint32_t words = Pack(cl.source, cl.destination, o, DefaultThreadCount());
        // This closing line, like those of the other timed jobs, has no newline at its end, and
        // the driver tests match it that way.
        std::printf("Pack done (%d words, %.2f sec)", static_cast<int>(words), clock.Seconds());
      });
    case Job::kUnpack:
      return RunJob([&] {
        const Stopwatch clock;
        const uint32_t words = Unpack(cl.source, cl.destination, o.abbreviation_path);
        std::printf("Unpack done (%d words, %.2f sec)", static_cast<int>(words), clock.Seconds());
      });
    case Job::kDeleteRepeats:
      return RunJob([&] {
        const Stopwatch clock;
        const RepeatsResult r = ProcessRepeats(cl.source, cl.destination, o.repeats_path, RepeatMode::kDelete, o);
        std::printf("Done (processed %lld words, %lld words removed, %.2f sec)", r.read, r.removed_or_joined,
                    clock.Seconds());
      });
    case Job::kJoinRepeats:
      return RunJob([&] {
        const Stopwatch clock;
        const RepeatsResult r = ProcessRepeats(cl.source, cl.destination, "", RepeatMode::kJoin, o);
        std::printf("Done (processed %lld words, %lld words joined, %.2f sec)", r.read, r.removed_or_joined,
                    clock.Seconds());
      });
  }
  // Each case returns, so this is reached only by a job value without a case.
  return kFailureStatus;
}

}  // namespace vqpack
