// Test support: program folders whose database is damaged or unusable in each
// of the ways a reader's copy meets, one table of cases for the store, the
// tool and the windows.
#pragma once

#include <filesystem>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "store/database_check.h"
#include "store/database_file.h"

namespace kalvoro::testing {

struct FolderFault {
  const char* name;
  // Damages the program folder; sets `undo` to what takes back a change
  // outside the folder's files (a mount, a process). False when the machine
  // does not allow the fault.
  std::function<bool(const std::filesystem::path& folder, std::function<void()>& undo)> apply;
  DatabaseState expected;
};

// Every fault: a truncated file, garbage, an empty file, a missing article
// table, a missing file or "DB" folder, a read-only "DB" folder, a database
// locked by another process, a folder where the file should be, a full disk.
// The lock is held by a forked child, which is safe only in a test process
// without threads of its own (no Qt application).
const std::vector<FolderFault>& FolderFaults();

// A temporary program folder with "DB/kalvoro.db" holding `articles` articles
// over several pages, "Images/" and the style sheet template; removed, with
// the fault undone, when it goes.
class DamagedFolder {
 public:
  explicit DamagedFolder(const FolderFault* fault = nullptr, int articles = 40);
  ~DamagedFolder();
  DamagedFolder(const DamagedFolder&) = delete;
  DamagedFolder& operator=(const DamagedFolder&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path Database() const { return DatabaseFileOf(folder_); }
  // False when the machine does not allow the fault (a read-only folder
  // without the right to mount one).
  bool Applied() const { return applied_; }
  // Undoes the fault's outside change early (a lock released).
  void Undo();

 private:
  std::filesystem::path folder_;
  std::function<void()> undo_;
  bool applied_ = true;
};

// A small file system mounted on an existing folder for a test, its files
// gone with it. Mounted() is false without the right to mount one.
class SmallDisk {
 public:
  // With `keep_files` what the folder held is moved onto the new disk.
  SmallDisk(std::filesystem::path folder, std::size_t bytes, bool keep_files = false);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  // Takes every free byte, or gives them back.
  void Fill();
  void Free();
  // Room again: the disk grows to `bytes`, its files kept.
  void Resize(std::size_t bytes);

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
};

// The bytes of a file, for checks that nothing was overwritten; empty when
// there is no such file.
std::string FileBytes(const std::filesystem::path& file);

// The fault's name as a test name: letters and digits, "_" for the rest.
std::string TestName(const FolderFault& fault);

}  // namespace kalvoro::testing
