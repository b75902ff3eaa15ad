/*
 * Builds a temporary program folder with a filled database, then breaks it in one chosen way so
 * that a test can compare the state found with the expected one. The fault functions share one
 * signature: they damage the folder, leave in `undo` whatever must be taken back outside its
 * files, and return whether the machine allowed it. DamagedFolder closes the store before it
 * applies the fault, and undoes the fault before it deletes the folder. Mounts, fork and pipes tie
 * this to Linux.
 */
#include "store/damaged_folder.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>

#include "text/cp1251_literal.h"
#include "store/database.h"
#include "store/database_file.h"
#include "store/sql_access.h"
#include "store/store.h"

namespace kalvoro::testing {

namespace fs = std::filesystem;
using namespace literals;

namespace {

class QuietReporter : public FlushFailureReporter {
 public:
  void ReportFlushFailure(const std::string&) override {}
};

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

bool Truncate(const fs::path& folder, std::function<void()>&) {
  // The file header at the start survives, so the file still looks like a database while pages it
  // refers to are gone.
  fs::resize_file(DatabaseFileOf(folder), fs::file_size(DatabaseFileOf(folder)) / 2);
  return true;
}

bool Garbage(const fs::path& folder, std::function<void()>&) {
  std::string bytes(64 * 1024, '\0');
  unsigned state = 12345;
  // A linear congruential generator with a fixed seed, so each run writes the same bytes. Unsigned
  // overflow wraps by definition, and the shift skips the low bits, which repeat after short
  // periods.
  for (char& byte : bytes) byte = static_cast<char>((state = state * 1103515245 + 12345) >> 16);
  WriteFile(DatabaseFileOf(folder), bytes);
  return true;
}

bool Empty(const fs::path& folder, std::function<void()>&) {
  WriteFile(DatabaseFileOf(folder), "");
  return true;
}

bool DropArticleTable(const fs::path& folder, std::function<void()>&) {
  // The file stays a sound SQLite database; only the check for the needed tables in Database::Open
  // can notice this fault.
  Database database = Database::Open(DatabaseFileOf(folder));
  SqlAccess::Exec(database, "DROP TABLE articles");
  return true;
}

bool RemoveFile(const fs::path& folder, std::function<void()>&) { return fs::remove(DatabaseFileOf(folder)); }

bool RemoveFolder(const fs::path& folder, std::function<void()>&) { return fs::remove_all(folder / "DB") > 0; }

bool FolderInPlaceOfFile(const fs::path& folder, std::function<void()>&) {
  fs::remove(DatabaseFileOf(folder));
  return fs::create_directory(DatabaseFileOf(folder));
}

// Without write permission; an administrator writes anyway, so for one the
// folder is mounted read-only over itself.
bool ReadOnlyFolder(const fs::path& folder, std::function<void()>& undo) {
  const fs::path db = folder / "DB";
  fs::permissions(db, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // Set before the mounts are tried, so the permissions come back even when this function returns
  // false.
  undo = [db] { fs::permissions(db, fs::perms::owner_all, fs::perm_options::add); };
  // For an ordinary user the missing write bits are enough; for an administrator access still
  // grants writing, and the mounts below follow.
  if (::access(db.c_str(), W_OK) != 0) return true;
  if (::mount(db.c_str(), db.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
  // A bind mount ignores the read-only flag when it is made, so a second call has to set it.
  if (::mount(nullptr, db.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    ::umount2(db.c_str(), MNT_DETACH);
    return false;
  }
  // Replaces the first undo: the mount must go before the permissions, which cannot be changed on
  // a read-only mount.
  undo = [db] {
    ::umount2(db.c_str(), MNT_DETACH);
    fs::permissions(db, fs::perms::owner_all, fs::perm_options::add);
  };
  return true;
}

// Another process opens the database, takes its lock for writing and keeps
// it until told to end.
bool LockedByAnotherProcess(const fs::path& folder, std::function<void()>& undo) {
  // `ready` carries the child's report to the parent; `release` keeps the child waiting until the
  // parent closes its end.
  int ready[2], release[2];
  if (::pipe(ready) != 0 || ::pipe(release) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) return false;
  // The child opens its own connection after the fork, since an SQLite connection must not be
  // carried across one. It also closes its copy of the write end of `release`, or its read would
  // never see the end of the pipe.
  if (child == 0) {
    ::close(ready[0]);
    ::close(release[1]);
    sqlite3* db = nullptr;
    char signal = 0;
    if (sqlite3_open(DatabaseFileOf(folder).c_str(), &db) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM pictures", nullptr, nullptr,
                     nullptr) == SQLITE_OK)
      signal = 1;
    // Blocks here with the lock held. _exit skips the exit handlers and destructors inherited from
    // the test process; the deletion is never committed, and the lock ends with the process.
    if (::write(ready[1], &signal, 1) == 1 && ::read(release[0], &signal, 1) >= 0) _exit(0);
    _exit(1);
  }
  ::close(ready[1]);
  ::close(release[0]);
  char signal = 0;
  // Waits until the child has tried to take the lock. If the child dies first, the read returns 0
  // bytes and the fault counts as not applied.
  const bool locked = ::read(ready[0], &signal, 1) == 1 && signal == 1;
  ::close(ready[0]);
  // Closing the pipe ends the child's read, and waitpid then makes sure the lock is gone before
  // undo returns. It is set even when locking failed, so that the child is ended in that case too.
  undo = [child, release = release[1]] {
    ::close(release);
    ::waitpid(child, nullptr, 0);
  };
  return locked;
}

// The database on a disk without room for what opening it writes.
bool FullDisk(const fs::path& folder, std::function<void()>& undo) {
  // Shared because std::function needs a copyable callable and SmallDisk cannot be copied. The
  // extra 64 KiB give room for copying the files in; Fill then takes what is left.
  auto disk = std::make_shared<SmallDisk>(folder / "DB", fs::file_size(DatabaseFileOf(folder)) + 64 * 1024, true);
  if (!disk->Mounted()) return false;
  disk->Fill();
  undo = [disk] {};  // the disk goes with the last copy of `undo`
  return true;
}

}  // namespace

const std::vector<FolderFault>& FolderFaults() {
  // Built once and kept for the whole run, so pointers to its elements, as DamagedFolder takes
  // them, stay valid.
  static const std::vector<FolderFault> faults = {
      {"truncated", Truncate, DatabaseState::kDamaged},
      {"garbage", Garbage, DatabaseState::kDamaged},
      {"empty file", Empty, DatabaseState::kDamaged},
      {"article table missing", DropArticleTable, DatabaseState::kDamaged},
      {"file missing", RemoveFile, DatabaseState::kFileMissing},
      {"DB folder missing", RemoveFolder, DatabaseState::kFolderMissing},
      {"folder in place of the file", FolderInPlaceOfFile, DatabaseState::kUnreadable},
      {"read-only DB folder", ReadOnlyFolder, DatabaseState::kNotWritable},
      {"locked by another process", LockedByAnotherProcess, DatabaseState::kLocked},
      {"disk full", FullDisk, DatabaseState::kDiskFull},
  };
  return faults;
}

DamagedFolder::DamagedFolder(const FolderFault* fault, int articles) {
  std::string pattern = (fs::temp_directory_path() / "kalvoro-damaged-XXXXXX").string();
  // mkdtemp writes the chosen name over the X characters, so it needs the string's own buffer.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  folder_ = pattern;
  fs::create_directories(folder_ / "DB");
  fs::create_directories(folder_ / "Images");
  WriteFile(folder_ / "style.css.tpl", "body { font-size: %BASESIZE%; }\n");
  Database::Create(Database().string());
  {
    QuietReporter reporter;
    Store store(Database().string(), reporter);
    // One transaction for all the articles avoids a disk synchronization for each.
    WriteTransaction transaction(store);
    // Forty texts of 2000 bytes make 80,000 bytes, more than four pages of 16 KiB, so cutting the
    // file in half loses real content.
    for (int id = 1; id <= articles; ++id)
      store.Upsert(Article{id, id, false, std::string("СТАТЬЯ "_cp) + std::to_string(id), "2020-01-01 00:00", "1", 0, "",
                           std::string(2000, static_cast<char>('a' + id % 26))});
    transaction.Commit();
  }
  if (fault) applied_ = fault->apply(folder_, undo_);
}

void DamagedFolder::Undo() {
  // The function is moved out before it runs, so a second call, as from the destructor, does
  // nothing. What it holds, such as a mounted disk, is released at the end of this statement.
  if (undo_) std::exchange(undo_, nullptr)();
}

DamagedFolder::~DamagedFolder() {
  // Must come first: a mount left in place would keep the folder from being removed.
  Undo();
  std::error_code error;
  fs::remove_all(folder_, error);
}

SmallDisk::SmallDisk(fs::path folder, std::size_t bytes, bool keep_files) : folder_(std::move(folder)) {
  const fs::path kept = folder_.string() + ".kept";
  // Mounting hides what the folder held, so the files are copied aside and then onto the new disk.
  // The originals stay underneath, and when the mount fails they are simply still there.
  if (keep_files) {
    fs::create_directory(kept);
    fs::copy(folder_, kept, fs::copy_options::recursive);
  }
  const std::string options = "size=" + std::to_string(bytes);
  mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  if (!keep_files) return;
  if (mounted_) fs::copy(kept, folder_, fs::copy_options::recursive);
  fs::remove_all(kept);
}

void SmallDisk::Resize(std::size_t bytes) {
  const std::string options = "size=" + std::to_string(bytes);
  ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT, options.c_str());
}

SmallDisk::~SmallDisk() {
  // Detaching works even while files on the disk are still open.
  if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

void SmallDisk::Fill() {
  const int filler = ::open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (filler < 0) return;
  const std::string block(4096, 'f');
  // Halves the block whenever a full write no longer fits, from 4096 down to 1 byte, so that not
  // even a small write finds room afterwards.
  for (size_t size = block.size(); size > 0; size /= 2)
    while (::write(filler, block.data(), size) == static_cast<ssize_t>(size)) {
    }
  ::close(filler);
}

void SmallDisk::Free() { fs::remove(folder_ / "filler"); }

std::string FileBytes(const fs::path& file) {
  std::error_code error;
  // A folder at this path also gives an empty string, as does an empty file.
  if (!fs::is_regular_file(file, error)) return "";
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string TestName(const FolderFault& fault) {
  // "read-only DB folder" becomes "read_only_DB_folder".
  std::string name = fault.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace kalvoro::testing
