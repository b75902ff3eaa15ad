// Flush failure reporters for the tests: one that keeps the messages for the
// test to look at, one for tests where any failure is a fault.
#pragma once

#include <string>
#include <vector>

#include "store/flush_failure_reporter.h"

namespace kalvoro::testing {

// Keeps the messages the program would show in error boxes.
class RecordingReporter : public FlushFailureReporter {
 public:
  void ReportFlushFailure(const std::string& message) override { messages.push_back(message); }
  std::vector<std::string> messages;
};

// Fails the running test with the message.
class FailingReporter : public FlushFailureReporter {
 public:
  void ReportFlushFailure(const std::string& message) override;
};

}  // namespace kalvoro::testing
