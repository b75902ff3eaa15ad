/*
 * Looks up a picture record by number, turns it into paths below the images folder and checks the
 * disk for them. The reduced file is required, the full one optional.
 */
#include "render/picture_files.h"

#include <filesystem>
#include <system_error>

#include "store/store.h"
#include "text/cp1251.h"
#include "text/edition_text.h"
#include "text/integer_text.h"

namespace kalvoro {

namespace {

// A collection folder name that stays one level below the images folder.
bool IsPlainFolderName(std::string_view name) {
  // The length 3 keeps the zero byte in the searched set, which a plain literal would end at.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool IsFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::optional<PictureFiles> FindPictureFiles(Store& store, const std::string& imagesFolder, std::string_view number) {
  const std::optional<Picture> picture = store.PictureById(ReadInteger(number));
  if (!picture) return std::nullopt;
  const std::string folder = Cp1251ToUtf8(picture->folder);
  if (!IsPlainFolderName(folder)) return std::nullopt;
  const std::string id = std::to_string(picture->id);
  PictureFiles files{picture->title, folder + "/" + PictureFileName(id, false), folder + "/" + PictureFileName(id, true)};
  // The folder is joined without a separator, so imagesFolder must end in one.
  if (!IsFile(imagesFolder + files.reduced)) return std::nullopt;
  if (!IsFile(imagesFolder + files.full)) files.full.clear();
  return files;
}

}  // namespace kalvoro
