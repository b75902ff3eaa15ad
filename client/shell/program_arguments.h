// The command line of the program kalvoro. Started without arguments it works
// as it always does; the options name another encyclopedia folder or ask for
// the usage text or the version. Texts are UTF-8: they go to the console.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kalvoro {

struct ProgramArguments {
  enum class Action { kRun, kHelp, kVersion, kWrong };
  Action action = Action::kRun;
  std::optional<std::string> folder;  // --folder DIR
  std::string error;                  // kWrong: what is wrong with the command line
};

// Reads the arguments after the program's name.
ProgramArguments ReadProgramArguments(const std::vector<std::string>& args);

// The text of --help.
std::string ProgramUsage();

}  // namespace kalvoro
