/*
 * Builds the paths of a picture's reduced and full-size files, and tests, deletes and writes files
 * at such paths. Nothing is kept between calls; the disk is the only state. Saving writes under a
 * temporary name beside the target and renames at the end, and removal clears that same temporary
 * name.
 */
#include "sync/picture_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "text/cp1251.h"
#include "text/edition_text.h"

namespace kalvoro {
namespace {

constexpr const char* kTemporarySuffix = ".part";

}  // namespace

std::string PictureFolderPath(const std::string& images_folder, std::string_view folder) {
  return images_folder + Cp1251ToUtf8(folder);
}

std::string PicturePath(const std::string& images_folder, std::string_view folder, int64_t id, bool full) {
  return PictureFolderPath(images_folder, folder) + "/" + PictureFileName(std::to_string(id), full);
}

bool FileExists(const std::string& path) {
  // stat follows symbolic links, so a link to a regular file counts, while a folder does not.
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void RemovePictureFiles(const std::string& images_folder, std::string_view folder, int64_t id) {
  for (const bool full : {false, true}) {
    const std::string path = PicturePath(images_folder, folder, id, full);
    unlink(path.c_str());
    unlink((path + kTemporarySuffix).c_str());
  }
}

bool SavePictureFile(const std::string& folder_path, const std::string& path, std::string_view content) {
  mkdir(folder_path.c_str(), 0777);  // a failure shows when the file is written
  const std::string temporary = path + kTemporarySuffix;
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = true;
  // write may take fewer bytes than offered, so each round continues at done. Empty content skips
  // the loop and gives an empty file.
  for (size_t done = 0; ok && done < content.size();) {
    const ssize_t written = write(fd, content.data() + done, content.size() - done);
    ok = written > 0;
    if (ok) done += static_cast<size_t>(written);
  }
  // close stands first so that the descriptor is released even after a failed write.
  ok = close(fd) == 0 && ok;
  if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

}  // namespace kalvoro
