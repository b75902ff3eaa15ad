// Starts one of the program's companions (vqpack, kalvoro-tool) from the
// folder of the running program as a child process, in a working folder of
// the caller's choice, and waits for it to end. No shell is involved: the
// arguments go to the program as they are.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvoro {

struct ProcessResult {
  // True when the program exited with status 0.
  bool succeeded = false;
  // The exit status, -1 when the program ended by a signal.
  int exitCode = -1;
  // How it ended, for messages (cp1251): "код завершения N" or "сигнал N".
  std::string status;
  // What the program wrote to its standard output and error.
  std::string output;
};

// Runs programs + arguments[0] with `arguments` (the first being the
// program's name) in `working_folder` (both UTF-8, ending with "/"); the
// program's output is collected instead of shown. Returns nothing when the
// program could not be started.
std::optional<ProcessResult> RunAndWait(const std::string& programs, const std::string& working_folder,
                                        const std::vector<std::string>& arguments);
// The same for a program that works in its own folder.
std::optional<ProcessResult> RunAndWait(const std::string& folder, const std::vector<std::string>& arguments);

// RunAndWait for a long run: `onLine` gets each line of the output as it
// comes (without its line break), and `between` is called at least every
// 50 ms while the program runs; once it returns true the program is sent
// SIGTERM, to stop as it does on Ctrl+C.
std::optional<ProcessResult> RunWatching(const std::string& programs, const std::string& working_folder,
                                         const std::vector<std::string>& arguments,
                                         const std::function<void(std::string_view line)>& onLine,
                                         const std::function<bool()>& between);

}  // namespace kalvoro
