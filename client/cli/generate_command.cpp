// kalvoro-tool generate --articles N DIR
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "store/article_fields.h"
#include "store/record_text.h"
#include "cli/command.h"
#include "cli/database_builder.h"
#include "text/edition_text.h"
#include "text/integer_text.h"
#include "cli/drawn_pictures.h"
#include "cli/synthetic_encyclopedia.h"

namespace kalvoro::cli {

int RunGenerate(const Args& args) {
  // The option has to come first and nothing may follow the folder, so "generate DIR --articles 5"
  // ends as a usage error too.
  if (args.size() != 3 || args[0] != "--articles") throw UsageError("expected --articles N and a program folder");
  const auto count = TryReadInteger(args[1]);
  // Text that isn't a whole number, zero and negative counts all stop here, before the builder is
  // given the folder.
  if (!count || *count < 1) throw UsageError("N must be a whole number of at least 1");
  namespace fs = std::filesystem;
  const auto start = std::chrono::steady_clock::now();

  const SyntheticEncyclopedia encyclopedia(*count);
  // Articles go in first, then pictures, and Finish comes once after both loops.
  DatabaseBuilder builder(args[2]);
  for (int i = 0; i < encyclopedia.ArticleCount(); ++i) builder.AddArticle(ArticleFromFieldTexts(encyclopedia.Article(i)));
  for (int i = 0; i < encyclopedia.PictureCount(); ++i) {
    const Record picture = encyclopedia.Picture(i);
    builder.AddPicture(PictureFromFieldTexts(picture));
    const fs::path folder = fs::path(args[2]) / "Images" / encyclopedia.PictureFolder(i);
    // Makes missing parents as well and accepts a folder that is already there, so several
    // pictures can share one.
    fs::create_directories(folder);
    WriteJpeg(DrawPicture(static_cast<uint32_t>(i), 160, 120), (folder / PictureFileName(picture[kPictureId], false)).string());
    // Pictures with an even index also get a 320 by 240 file, under the name PictureFileName gives
    // for true. Of five pictures, 0, 2 and 4 have both sizes, while 1 and 3 have only the 160 by
    // 120 one.
    if (i % 2 == 0)
      WriteJpeg(DrawPicture(static_cast<uint32_t>(i), 320, 240), (folder / PictureFileName(picture[kPictureId], true)).string());
  }
  builder.Finish();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("generated %d articles and %d pictures in %s in %.1f s\n", encyclopedia.ArticleCount(),
              encyclopedia.PictureCount(), args[2].c_str(), seconds);
  return 0;
}

}  // namespace kalvoro::cli
