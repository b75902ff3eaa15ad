// Makes a folder the process's working folder and points the data module's
// ImagesFolder at a relative prefix for the life of the object; both are put
// back when it ends, also when an error ends the export.
#pragma once

#include <filesystem>
#include <string>

namespace kalvoro {

class ProgramFolder;

class WorkingFolderScope {
 public:
  // Throws Error when the working folder cannot be changed.
  WorkingFolderScope(ProgramFolder& data, const std::filesystem::path& workingFolder, std::string imagesFolder);
  ~WorkingFolderScope();
  WorkingFolderScope(const WorkingFolderScope&) = delete;
  WorkingFolderScope& operator=(const WorkingFolderScope&) = delete;

 private:
  ProgramFolder& data_;
  std::string saved_images_folder_;
  // The previous working folder, held open so it is found again even if its
  // path changed meanwhile.
  int saved_folder_;
};

}  // namespace kalvoro
