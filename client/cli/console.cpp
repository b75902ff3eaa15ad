/*
 * Turns cp1251 text into UTF-8 for printing and sends flush failures, converted alike, to standard
 * error.
 */
#include "cli/console.h"

#include <cstdio>

#include "text/cp1251.h"

namespace kalvoro::cli {

std::string ToConsole(std::string_view cp1251) { return Cp1251ToUtf8(cp1251); }

void ConsoleFlushReporter::ReportFlushFailure(const std::string& message) {
  std::fprintf(stderr, "%s\n", ToConsole(message).c_str());
}

}  // namespace kalvoro::cli
