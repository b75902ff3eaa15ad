// Console output of kalvoro-tool: the client's cp1251 texts shown as UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "store/program_folder.h"

namespace kalvoro::cli {

std::string ToConsole(std::string_view cp1251);

// Prints flush failures of the store on the error output.
class ConsoleFlushReporter : public FlushFailureReporter {
 public:
  void ReportFlushFailure(const std::string& message) override;
};

}  // namespace kalvoro::cli
