// Where a picture's files live on disk: Images/FOLDER/000123.jpg for the
// reduced picture and Images/FOLDER/a000123.jpg for the full-size one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kalvoro {

// `images_folder` is a file system path ending with '/'; `folder` is cp1251
// and must have passed IsSafeName.
std::string PictureFolderPath(const std::string& images_folder, std::string_view folder);
std::string PicturePath(const std::string& images_folder, std::string_view folder, int64_t id, bool full);

bool FileExists(const std::string& path);

// Removes the picture's files (and a temporary one a broken write left), as
// far as they exist.
void RemovePictureFiles(const std::string& images_folder, std::string_view folder, int64_t id);

// Creates the collection folder when missing (one level), then replaces the
// file through a temporary one, so a broken write never leaves a partial
// picture under the final name. False when the file could not be written.
bool SavePictureFile(const std::string& folder_path, const std::string& path, std::string_view content);

}  // namespace kalvoro
