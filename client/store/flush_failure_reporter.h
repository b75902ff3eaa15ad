// Told when a record could not reach the disk (a full disk, a lost table or
// file).
#pragma once

#include <string>

namespace kalvoro {

// The message is cp1251 for an error box. The write that failed leaves
// nothing behind and the caller goes on.
class FlushFailureReporter {
 public:
  virtual ~FlushFailureReporter() = default;
  virtual void ReportFlushFailure(const std::string& message) = 0;
};

}  // namespace kalvoro
