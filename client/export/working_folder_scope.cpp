/*
 * Swaps the working folder and the images folder in the constructor and restores both in the
 * destructor; the working folder belongs to the whole process, so nested scopes must end in
 * reverse order.
 */
#include "export/working_folder_scope.h"

#include <fcntl.h>
#include <unistd.h>

#include "store/program_folder.h"
#include "export/export_files.h"

namespace kalvoro {

WorkingFolderScope::WorkingFolderScope(ProgramFolder& data, const std::filesystem::path& workingFolder,
                                       std::string imagesFolder)
    : data_(data), saved_images_folder_(data.ImagesFolder()) {
  saved_folder_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (saved_folder_ < 0) throw FileError(std::filesystem::path("."));
  if (::chdir(workingFolder.c_str()) != 0) {
    // Built before close, which may overwrite errno. The descriptor is closed by hand because a
    // throwing constructor gets no destructor call.
    Error error = FileError(workingFolder);
    ::close(saved_folder_);
    throw error;
  }
  data_.SetImagesFolder(std::move(imagesFolder));
}

WorkingFolderScope::~WorkingFolderScope() {
  data_.SetImagesFolder(std::move(saved_images_folder_));
  // Nothing sensible is left to do if the old folder is gone.
  [[maybe_unused]] const int result = ::fchdir(saved_folder_);
  ::close(saved_folder_);
}

}  // namespace kalvoro
