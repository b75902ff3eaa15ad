// kalvoro-tool info DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/command.h"
#include "cli/console.h"
#include "store/link_counts.h"
#include "store/program_folder.h"
#include "store/store.h"

namespace kalvoro::cli {
namespace {

constexpr int kMostLinkedShown = 10;

void PrintMostLinked(Store& database) {
  // Until the count is complete its figures would mislead, so a hint on how to get them is printed
  // instead of a ranking.
  if (!LinkCounts::IsComplete(database)) {
    std::printf("most linked:    not counted yet (kalvoro-tool reindex counts the links)\n");
    return;
  }
  std::printf("most linked:\n");
  for (const LinkCount& count : LinkCounts::MostLinked(database, kMostLinkedShown))
    std::printf("  %lld\t%s\n", static_cast<long long>(count.links), ToConsole(count.title).c_str());
}

}  // namespace

int RunInfo(const Args& args) {
  if (args.size() != 1) throw UsageError("expected one program folder");
  // Checked before ProgramFolder is made, so a mistyped path is reported as a wrong argument
  // rather than as a trouble with the database.
  if (!std::filesystem::is_directory(args[0])) throw UsageError("no folder " + args[0]);
  // Declared before the folder that is given it, so it is destroyed after it.
  ConsoleFlushReporter reporter;
  ProgramFolder data(args[0], reporter);
  Store& store = data.GetStore();
  std::printf("edition:        %s\n", ToConsole(data.EditionText()).c_str());
  std::printf("articles:       %d (not redirects)\n", data.ArticleCount());
  std::printf("records:        %d\n", store.CountRecords());
  std::printf("word list:      %d\n", store.CountWordList());
  // Going through a string keeps the format independent of the integer type that LastVersion
  // returns.
  std::printf("last version:   %s\n", std::to_string(store.LastVersion()).c_str());
  std::printf("pictures:       %d\n", store.CountPictures());
  // The two figures differ when the newest pictures are known to the database but their files are
  // not in the folder.
  std::printf("last picture:   %lld (downloaded: %lld)\n", static_cast<long long>(store.LastPictureId(false)),
              static_cast<long long>(store.LastPictureId(true)));
  std::printf("program folder: %s\n", data.AppFolder().c_str());
  std::printf("database:       %s\n", data.DatabaseFile().c_str());
  std::printf("images:         %s\n", data.ImagesFolder().c_str());
  std::printf("cache:          %s\n", data.CacheFolder().c_str());
  // Comes last because it prints a list of varying length, up to kMostLinkedShown titles; the
  // lines before it are one figure or path each.
  PrintMostLinked(data.GetStore());
  return 0;
}

}  // namespace kalvoro::cli
