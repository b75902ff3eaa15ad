// kalvoro-tool draw-pictures SOURCES DIR
#include <cstdio>
#include <filesystem>

#include "store/article_fields.h"
#include "cli/command.h"
#include "text/cp1251.h"
#include "text/edition_text.h"
#include "cli/encyclopedia_source.h"
#include "text/integer_text.h"
#include "cli/drawn_pictures.h"

namespace kalvoro::cli {

// Draws the files each list entry asks for: reduced at 160x120, full at 640x480, both or neither.
// An entry with both adds 2 to the count, which leaves out the logo.
int RunDrawPictures(const Args& args) {
  if (args.size() != 2) throw UsageError("expected a source folder and a program folder");
  namespace fs = std::filesystem;
  const fs::path app(args[1]);
  fs::create_directories(app);
  WritePng(DrawLogo(), (app / "kalvoro.png").string());
  int files = 0;
  for (const SourcePicture& picture : ReadPictureList(args[0])) {
    const std::string& id = picture.record[kPictureId];
    // The record holds cp1251, while the path is built from UTF-8.
    const fs::path folder = app / "Images" / Cp1251ToUtf8(picture.record[kPictureFolder]);
    fs::create_directories(folder);
    // Both sizes share this seed. IDs are cut to 32 bits, so two that differ by 4294967296 get the
    // same one.
    const auto seed = static_cast<uint32_t>(ReadInteger(id));
    if (picture.reduced_file) {
      WriteJpeg(DrawPicture(seed, 160, 120), (folder / PictureFileName(id, false)).string());
      ++files;
    }
    if (picture.full_file) {
      WriteJpeg(DrawPicture(seed, 640, 480), (folder / PictureFileName(id, true)).string());
      ++files;
    }
  }
  std::printf("drew %d picture files and the logo into %s\n", files, args[1].c_str());
  return 0;
}

}  // namespace kalvoro::cli
