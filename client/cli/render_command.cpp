// kalvoro-tool render DIR TITLE [--lexicon]
// kalvoro-tool render-all DIR [--lexicon]
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/console.h"
#include "text/cp1251.h"
#include "store/program_folder.h"
#include "store/store.h"
#include "text/error.h"
#include "render/page_formatter.h"

namespace kalvoro::cli {
namespace {

// Shared by both commands; it selects BuildVqPage instead of BuildPage.
constexpr const char* kLexiconOption = "--lexicon";

// Splits off the optional "--lexicon"; the rest must be `positional` arguments.
bool TakeLexiconOption(Args args, size_t positional, Args& rest) {
  // The option may stand before, between or after the other arguments. These are appended to rest
  // in their order, so the caller must pass it in empty.
  bool lexicon = false;
  for (const std::string& arg : args) {
    if (arg == kLexiconOption) lexicon = true;
    else rest.push_back(arg);
  }
  if (rest.size() != positional) throw UsageError("wrong number of arguments");
  return lexicon;
}

}  // namespace

// Writes one page to standard output. The typed title is converted to cp1251 before the folder is
// opened, so a title that cannot be converted ends the command early.
int RunRender(const Args& args) {
  Args rest;
  const bool lexicon = TakeLexiconOption(args, 2, rest);
  std::string title;
  if (!Utf8ToCp1251(rest[1], title)) throw UsageError("the title holds characters outside cp1251");
  ConsoleFlushReporter reporter;
  ProgramFolder data(rest[0], reporter);
  PageFormatter formatter(data, RenderSettings{}, PageContext::Viewer(data.ImagesFolder()));
  const std::string page = lexicon ? formatter.BuildVqPage(title) : formatter.BuildPage(title);
  // Output is buffered, so a full disk or similar fault may show only at the flush; both calls are
  // checked before success is returned.
  if (std::fwrite(page.data(), 1, page.size(), stdout) != page.size() || std::fflush(stdout) != 0)
    throw std::runtime_error("cannot write the page to standard output");
  return 0;
}

// Builds a page for each title and keeps only its size, which makes the run a check and a timing
// of the formatter. One formatter serves all titles.
int RunRenderAll(const Args& args) {
  Args rest;
  const bool lexicon = TakeLexiconOption(args, 1, rest);
  ConsoleFlushReporter reporter;
  ProgramFolder data(rest[0], reporter);
  PageFormatter formatter(data, RenderSettings{}, PageContext::Viewer(data.ImagesFolder()));
  const std::vector<std::string> titles = data.GetStore().AllTitles();
  const auto start = std::chrono::steady_clock::now();
  size_t failures = 0;
  size_t bytes = 0;
  for (const std::string& title : titles) {
    // An Error costs only its own title: it is counted, named on the error output, and the loop
    // goes on. Other exceptions end the run.
    try {
      bytes += (lexicon ? formatter.BuildVqPage(title) : formatter.BuildPage(title)).size();
    } catch (const Error& error) {
      ++failures;
      std::fprintf(stderr, "%s: %s\n", ToConsole(title).c_str(), ToConsole(error.what()).c_str());
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The rate counts failed titles too. With 5 titles, 1 failing, in 2 s, it prints 4 rendered, 1
  // failed and 3 pages/s, as 2.5 is shown without decimals.
  std::printf("%zu articles, %zu rendered, %zu failed, %.1f MB of pages in %.2f s (%.0f pages/s)\n", titles.size(),
              titles.size() - failures, failures, static_cast<double>(bytes) / 1e6, seconds,
              seconds > 0 ? static_cast<double>(titles.size()) / seconds : 0.0);
  return failures == 0 ? 0 : 1;
}

}  // namespace kalvoro::cli
