// kalvoro-tool of the build's program folder (KALVORO_APP_DIR), run to its
// end by the tool's tests.
#pragma once

#include <string>
#include <vector>

#include "export/run_and_wait.h"

namespace kalvoro::cli_testing {

// The build's program folder; ends with '/'.
std::string AppDir();

// Runs kalvoro-tool with the arguments; throws when it cannot start.
ProcessResult RunTool(std::vector<std::string> arguments);

}  // namespace kalvoro::cli_testing
