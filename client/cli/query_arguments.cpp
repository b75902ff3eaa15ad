/*
 * Sorts a query command's arguments in one pass: --limit and its number may stand anywhere, and
 * the other two are taken in order as folder and query. The folder is looked up on disk only after
 * the argument count is right.
 */
#include "cli/query_arguments.h"

#include <filesystem>

#include "text/integer_text.h"

namespace kalvoro::cli {

QueryArguments ReadQueryArguments(const Args& args, int default_limit) {
  QueryArguments read{{}, {}, default_limit};
  int positional = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--limit") {
      if (i + 1 == args.size()) throw UsageError("--limit needs a number");
      // ++i consumes the number, so the loop does not count it as a positional argument.
      const auto value = TryReadInteger(args[++i]);
      if (!value || *value < 1) throw UsageError("--limit needs a positive number");
      read.limit = static_cast<int>(*value);
    } else if (positional == 0) {
      read.folder = args[i];
      ++positional;
    } else if (positional == 1) {
      read.query = args[i];
      ++positional;
    } else {
      throw UsageError("unexpected argument " + args[i]);
    }
  }
  if (positional != 2) throw UsageError("expected a program folder and a query");
  if (!std::filesystem::is_directory(read.folder)) throw UsageError("no folder " + read.folder);
  return read;
}

}  // namespace kalvoro::cli
