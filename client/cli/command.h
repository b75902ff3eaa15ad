// The commands of kalvoro-tool: each lives in its own file and has one line in
// the table of command_table.cpp.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace kalvoro::cli {

using Args = std::vector<std::string>;

// Runs a command with the arguments after its name; returns the exit status.
// Failures are thrown: kalvoro::Error (cp1251 message) or UsageError.
using CommandFunction = int (*)(const Args& args);

struct Command {
  const char* name;
  const char* usage;  // arguments and a short description, UTF-8
  CommandFunction run;
};

const std::vector<Command>& Commands();

// The exit statuses every command shares.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;  // the error is named on the error output
inline constexpr int kExitUsage = 2;
// Stopped by the user (Ctrl+C), as the shell reports a program SIGINT ended.
inline constexpr int kExitCancelled = 130;

// Wrong arguments: the tool prints the message and the command's usage.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kalvoro::cli
