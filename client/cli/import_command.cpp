// kalvoro-tool import SOURCES DIR
#include <cstdio>

#include "cli/command.h"
#include "store/database_file.h"
#include "cli/database_builder.h"
#include "cli/encyclopedia_source.h"

namespace kalvoro::cli {

int RunImport(const Args& args) {
  if (args.size() != 2) throw UsageError("expected a source folder and a program folder");
  // The whole source is read before the import starts, so an error thrown while reading leaves
  // ImportEncyclopedia uncalled. The reader gets the program folder too, not just the sources.
  const Encyclopedia encyclopedia = ReadSourceFolder(args[0], args[1]);
  ImportEncyclopedia(encyclopedia, args[1]);
  std::printf("imported %zu articles and %zu pictures into %s/%s\n", encyclopedia.articles.size(),
              encyclopedia.pictures.size(), args[1].c_str(), std::string(kDatabaseFileInFolder).c_str());
  return 0;
}

}  // namespace kalvoro::cli
