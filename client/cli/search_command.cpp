// kalvoro-tool search DIR QUERY [--limit N] and kalvoro-tool reindex DIR [--quiet]
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/command.h"
#include "cli/console.h"
#include "cli/index_build.h"
#include "cli/query_arguments.h"
#include "text/cp1251.h"
#include "store/program_folder.h"
#include "search/search_index.h"
#include "search/searcher.h"
#include "search/word_stems.h"
#include "suggest/query_correction.h"
#include "suggest/title_finder.h"
#include "text/cp1251_literal.h"

namespace kalvoro::cli {
namespace {

using namespace literals;

// Used when the command line gives no --limit.
constexpr int kDefaultLimit = 20;

// Reports a wrong path as a usage error before ProgramFolder tries to open it.
void RequireFolder(const std::string& folder) {
  if (!std::filesystem::is_directory(folder)) throw UsageError("no folder " + folder);
}

// The snippet with its matched words in bold on a terminal, plain elsewhere.
std::string MarkedSnippet(const search::SearchHit& hit, bool terminal) {
  // Marks are byte ranges in the unconverted snippet, so it is cut first and each piece converted
  // after. They must be in ascending order without overlap. For "abcdef" with the mark 2 to 4, the
  // pieces are "ab", bold "cd" and "ef".
  std::string out;
  size_t pos = 0;
  for (auto [begin, end] : hit.marks) {
    out += ToConsole(hit.snippet.substr(pos, begin - pos));
    const std::string word = ToConsole(hit.snippet.substr(begin, end - begin));
    out += terminal ? "\033[1m" + word + "\033[0m" : word;
    pos = end;
  }
  return out + ToConsole(hit.snippet.substr(pos));
}

// "Возможно, вы имели в виду: ..." when the titles' words mend the query.
void PrintCorrection(ProgramFolder& data, const std::string& query) {
  // Reads the title index anew for this one query, a cost paid only when a search found nothing.
  // An empty correction prints nothing.
  search::WordStems stems;
  const suggest::TitleIndex titles = suggest::ReadTitleIndex(data.GetStore(), stems);
  const std::string corrected = suggest::CorrectedQuery(titles, query);
  if (!corrected.empty())
    std::fprintf(stderr, "%s\n", ToConsole(std::string("Возможно, вы имели в виду: "_cp) + corrected).c_str());
}

}  // namespace

// Hits go to standard output as tab-separated lines, while notices and the total go to the error
// output, so a script can read the hits alone. Returns 0 when articles were found, 1 when none
// were, 2 when the searcher rejects the query.
int RunSearch(const Args& args) {
  const QueryArguments read = ReadQueryArguments(args, kDefaultLimit);
  const std::string& folder = read.folder;
  ConsoleFlushReporter reporter;
  ProgramFolder data(folder, reporter);
  search::SearchIndex index(data);
  search::Searcher searcher(data.DatabaseFile());
  const search::SearchResult result = searcher.Find(read.query, read.limit);
  if (!result.error.empty()) {
    std::fprintf(stderr, "%s\n", ToConsole(result.error).c_str());
    return 2;
  }
  // An incomplete index is only a warning; the hits it gave are still printed.
  if (!result.index_complete)
    std::fprintf(stderr, "the index is not complete: kalvoro-tool reindex %s finishes it\n", folder.c_str());
  // Standard output is the stream tested, because the snippets with their bold codes go there.
  const bool terminal = isatty(STDOUT_FILENO) != 0;
  for (const search::SearchHit& hit : result.hits)
    std::printf("%d\t%s\t%s\n", hit.rank, ToConsole(hit.title).c_str(), MarkedSnippet(hit, terminal).c_str());
  std::fprintf(stderr, "found %lld articles\n", static_cast<long long>(result.total));
  if (result.total == 0) PrintCorrection(data, read.query);
  return result.total == 0 ? 1 : 0;
}

// Accepts --quiet only after the folder. It silences the progress display through its style; the
// indexes are completed either way.
int RunReindex(const Args& args) {
  const bool quiet = args.size() == 2 && args[1] == "--quiet";
  if (args.size() != 1 && !quiet) throw UsageError("expected one program folder and at most --quiet");
  RequireFolder(args[0]);
  ConsoleFlushReporter reporter;
  ProgramFolder data(args[0], reporter);
  search::SearchIndex index(data);
  CompleteIndexes(data, index, ProgressStyleFor(stderr, quiet));
  return kExitDone;
}

}  // namespace kalvoro::cli
