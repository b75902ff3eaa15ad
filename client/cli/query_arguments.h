// The arguments of the commands that answer a query: DIR QUERY [--limit N].
#pragma once

#include <string>

#include "cli/command.h"

namespace kalvoro::cli {

struct QueryArguments {
  std::string folder;
  std::string query;  // as typed (UTF-8)
  int limit = 0;
};

// Throws UsageError for anything else, or when DIR is no folder.
QueryArguments ReadQueryArguments(const Args& args, int default_limit);

}  // namespace kalvoro::cli
