/*
 * Starts the built kalvoro-tool for tests and hands back its result.
 */
#include "cli/tool_runs.h"

#include <cstdlib>
#include <stdexcept>

namespace kalvoro::cli_testing {

// The variable must be set: a string cannot be built from a null pointer.
std::string AppDir() { return std::string(std::getenv("KALVORO_APP_DIR")) + "/"; }

ProcessResult RunTool(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "kalvoro-tool");
  const std::optional<ProcessResult> run = RunAndWait(AppDir(), arguments);
  // Only a failed start throws; a nonzero exit code is returned.
  if (!run) throw std::runtime_error("kalvoro-tool did not start");
  return *run;
}

}  // namespace kalvoro::cli_testing
