// Whether a program folder's database can be used, told before anything opens
// it, and the way out for a damaged or missing one: a new empty database in
// its place, the old file kept beside it under another name.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "text/error.h"

namespace kalvoro {

enum class DatabaseState {
  kUsable,
  kFolderMissing,  // no "DB" folder
  kFileMissing,    // the folder without the file
  kDamaged,        // not a database, cut short, or a table missing
  kNotWritable,    // the file or its folder is read-only
  kLocked,         // another process holds the file
  kDiskFull,       // no room for what opening it writes
  kUnreadable,     // the file cannot be read
};

struct DatabaseCheck {
  DatabaseState state = DatabaseState::kUsable;
  // For the user (cp1251): what is wrong, naming the file, and what to do.
  // Empty when usable.
  std::string message;

  bool Usable() const { return state == DatabaseState::kUsable; }
  // A new empty database may take the file's place; nothing intact is lost.
  bool Replaceable() const {
    return state == DatabaseState::kFolderMissing || state == DatabaseState::kFileMissing ||
           state == DatabaseState::kDamaged;
  }
};

// Looks at the file without changing it. Waits at most `wait_ms` for a
// process that holds it.
DatabaseCheck CheckDatabase(const std::filesystem::path& file, int wait_ms = 1000);

// What stops the program from opening a database: the check's message.
class DatabaseProblem : public Error {
 public:
  explicit DatabaseProblem(DatabaseCheck check) : Error(check.message), check_(std::move(check)) {}
  const DatabaseCheck& Check() const { return check_; }

 private:
  DatabaseCheck check_;
};

// Throws DatabaseProblem unless the file is usable.
void RequireUsableDatabase(const std::filesystem::path& file);

// Where ReplaceWithEmptyDatabase puts the file: "kalvoro-damaged-N.db" in the
// same folder, with the lowest N that names nothing yet.
std::filesystem::path DamagedFileName(const std::filesystem::path& file);

// Moves the file (and its journal files) to DamagedFileName and creates a new empty
// database in its place, with its folder when missing. Returns where the old
// file went, empty when there was none. Throws Error (cp1251) on failure.
std::filesystem::path ReplaceWithEmptyDatabase(const std::filesystem::path& file);

}  // namespace kalvoro
