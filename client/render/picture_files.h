// The files of a picture that a page shows: found through the store's picture
// record in the images folder the page's context names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kalvoro {

class Store;

struct PictureFiles {
  std::string caption;  // cp1251
  // Paths below the images folder (UTF-8): "FOLDER/000042.jpg".
  std::string reduced;
  std::string full;  // empty when the full-size file is missing
};

// The files of the picture with this number (decimal text); nothing when its
// record or its reduced file is missing, or when its folder name would leave
// the images folder. Throws Error for a number that is none.
std::optional<PictureFiles> FindPictureFiles(Store& store, const std::string& imagesFolder, std::string_view number);

}  // namespace kalvoro
