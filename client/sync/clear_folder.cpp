/*
 * Empties a folder depth first: each subfolder is handled by a recursive call with remove_self
 * set, so it is removed only after its own entries.
 */
#include "sync/clear_folder.h"

#include <filesystem>
#include <system_error>

namespace kalvoro {
namespace fs = std::filesystem;

namespace {

void MakeWritable(const fs::path& entry) {
  std::error_code ignored;
  // Adding the bit keeps the other permissions, and a failure here is left for the removal to
  // show.
  fs::permissions(entry, fs::perms::owner_write, fs::perm_options::add | fs::perm_options::nofollow, ignored);
}

}  // namespace

bool ClearFolder(const std::string& path, bool reset_attributes, bool stop_on_error, bool remove_self) {
  std::error_code error;
  if (!fs::is_directory(fs::symlink_status(path, error))) return false;
  bool ok = true;
  for (const fs::directory_entry& entry : fs::directory_iterator(path, error)) {
    std::error_code status_error;
    // is_directory follows links, so the second test is what sends a link to a folder to plain
    // removal.
    if (entry.is_directory(status_error) && !entry.is_symlink(status_error)) {
      // Deleting entries needs write permission on their folder, so this comes before the descent.
      if (reset_attributes) MakeWritable(entry.path());
      ok = ClearFolder(entry.path().string(), reset_attributes, stop_on_error, true);
    } else {
      if (reset_attributes) MakeWritable(entry.path());
      std::error_code remove_error;
      ok = fs::remove(entry.path(), remove_error);
    }
    if (!ok && stop_on_error) return false;
  }
  if (error) ok = false;
  if (ok && remove_self) {
    std::error_code remove_error;
    ok = fs::remove(path, remove_error);
  }
  return ok;
}

}  // namespace kalvoro
