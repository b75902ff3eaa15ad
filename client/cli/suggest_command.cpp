// kalvoro-tool suggest DIR QUERY [--limit N]
#include <cstdio>

#include "cli/command.h"
#include "cli/console.h"
#include "cli/query_arguments.h"
#include "search/word_stems.h"
#include "store/program_folder.h"
#include "suggest/suggestions.h"
#include "suggest/title_finder.h"

namespace kalvoro::cli {

// Prints one suggestion a line, the redirect after a tab when there is one. The same stems object
// serves the title index and the query, so the words of both are reduced by the same rules.
int RunSuggest(const Args& args) {
  const QueryArguments read = ReadQueryArguments(args, static_cast<int>(suggest::kSuggestionsShown));
  ConsoleFlushReporter reporter;
  ProgramFolder data(read.folder, reporter);
  search::WordStems stems;
  const suggest::TitleIndex index = suggest::ReadTitleIndex(data.GetStore(), stems);
  const std::vector<suggest::Suggestion> found =
      suggest::Suggest(index, stems, read.query, static_cast<size_t>(read.limit));
  for (const suggest::Suggestion& suggestion : found) {
    std::string line = ToConsole(suggestion.title);
    if (!suggestion.redirect.empty()) line += "\t" + ToConsole(suggestion.redirect);
    std::printf("%s\n", line.c_str());
  }
  // An empty result is told by the exit status alone, with nothing printed.
  return found.empty() ? kExitFailed : kExitDone;
}

}  // namespace kalvoro::cli
