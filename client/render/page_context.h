// Where the pictures of a page are and how the page names them: what differs
// between the pages the viewer shows and those an export writes. Every page
// build gets it as a value; nothing of it is kept by the process.
#pragma once

#include <string>
#include <string_view>

namespace kalvoro {

// The start of a picture's address in an exported page: the exports keep
// their pages one folder below the pictures' "Images" folder, as the page
// cache is kept below the program folder's.
inline constexpr std::string_view kExportedImagesAddress = "../Images/";

struct PageContext {
  // Where the picture files are looked up (UTF-8, ends with "/").
  std::string images_folder;
  // What a picture's address in the page starts with (cp1251), followed by
  // "FOLDER/file".
  std::string images_address;

  // The viewer's pages name each picture by its place on disk.
  static PageContext Viewer(const std::string& imagesFolder);
  // Exported pages name pictures relative to the page.
  static PageContext Exported(const std::string& imagesFolder);
};

}  // namespace kalvoro
