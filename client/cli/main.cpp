// kalvoro-tool: the headless companion of the client, for scripts.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "cli/command.h"
#include "cli/console.h"
#include "text/error.h"
#include "store/database_check.h"
#include "version/program_version.h"

namespace {

using kalvoro::cli::Command;
using kalvoro::cli::Commands;

void PrintUsage(FILE* out) {
  std::fprintf(out, "usage: kalvoro-tool COMMAND ARGUMENTS\n       kalvoro-tool --help | --version\n\ncommands:\n");
  for (const Command& command : Commands()) std::fprintf(out, "  %s %s\n", command.name, command.usage);
  std::fprintf(out,
               "\nexit status: 0 done, 1 failed (the error output says why), 2 wrong arguments, 3 a sync that a "
               "failed request stopped (the next run resumes), 130 stopped by Ctrl+C\n");
}

// The result points into what Commands() returns and is used after the loop has ended, so that
// list must outlive the call. The match is exact and case-sensitive; an unknown name gives null.
const Command* FindCommand(const char* name) {
  for (const Command& command : Commands())
    if (std::strcmp(command.name, name) == 0) return &command;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  // The count is tested first, so argv[1] is read only when it exists. A call without arguments is
  // an error, with the usage on the error output and the usage status; asking for help prints the
  // same text on standard output and succeeds.
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    PrintUsage(argc < 2 ? stderr : stdout);
    return argc < 2 ? kalvoro::cli::kExitUsage : kalvoro::cli::kExitDone;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("kalvoro-tool %s\n", kalvoro::kProgramVersion);
    return kalvoro::cli::kExitDone;
  }
  const Command* command = FindCommand(argv[1]);
  if (!command) {
    std::fprintf(stderr, "kalvoro-tool: unknown command '%s'\n\n", argv[1]);
    PrintUsage(stderr);
    return kalvoro::cli::kExitUsage;
  }
  // Handlers are tried from top to bottom and the first match wins, so the specific ones must stay
  // above std::exception.
  try {
    // The program and command names are left out: for "info DIR", the command sees DIR as args[0].
    return command->run(kalvoro::cli::Args(argv + 2, argv + argc));
  } catch (const kalvoro::cli::UsageError& error) {
    std::fprintf(stderr, "kalvoro-tool %s: %s\nusage: kalvoro-tool %s %s\n", command->name, error.what(),
                 command->name, command->usage);
    return kalvoro::cli::kExitUsage;
  } catch (const kalvoro::DatabaseProblem& problem) {
    std::fprintf(stderr, "kalvoro-tool %s: %s\n", command->name, kalvoro::cli::ToConsole(problem.what()).c_str());
    // The advice to start anew is given only when the check found that the database may be
    // replaced; other problems get the message alone.
    if (problem.Check().Replaceable())
      std::fprintf(stderr, "kalvoro-tool sync DIR --site URL --new-database starts it anew and fills it from the server\n");
    return kalvoro::cli::kExitFailed;
  } catch (const kalvoro::Error& error) {
    std::fprintf(stderr, "kalvoro-tool %s: %s\n", command->name, kalvoro::cli::ToConsole(error.what()).c_str());
    return kalvoro::cli::kExitFailed;
  } catch (const std::exception& error) {
    // Printed as it is, whereas the texts of the two handlers above go through ToConsole first.
    std::fprintf(stderr, "kalvoro-tool %s: %s\n", command->name, error.what());
    return kalvoro::cli::kExitFailed;
  }
}
