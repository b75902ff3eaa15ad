// kalvoro-tool info DIR
#include <cstdio>
#include <filesystem>

#include "article_fields.h"
#include "command.h"
#include "console.h"
#include "data.h"

namespace kalvoro::cli {

int RunInfo(const Args& args) {
  if (args.size() != 1) throw UsageError("expected one program folder");
  if (!std::filesystem::is_directory(args[0])) throw UsageError("no folder " + args[0]);
  ConsoleFlushReporter reporter;
  TData data(args[0], reporter);
  Cursor& pictures = data.tblPictures();
  std::printf("edition:        %s\n", ToConsole(data.EditionText()).c_str());
  std::printf("articles:       %d (not redirects)\n", data.ArticleCount());
  std::printf("records:        %d\n", data.tblMain().RecordCount());
  std::printf("word list:      %d\n", data.tblSlovnik().RecordCount());
  std::printf("last version:   %s\n", data.LastVersion().c_str());
  std::printf("pictures:       %d\n", pictures.RecordCount());
  std::printf("last picture:   %s (downloaded: %s)\n", data.LastPictureId(false).c_str(),
              data.LastPictureId(true).c_str());
  std::printf("program folder: %s\n", data.AppFolder().c_str());
  std::printf("database:       %skalvoro.db\n", data.DbFolder().c_str());
  std::printf("images:         %s\n", data.ImagesFolder().c_str());
  std::printf("cache:          %s\n", data.CacheFolder().c_str());
  return 0;
}

}  // namespace kalvoro::cli
