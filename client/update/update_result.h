// How a program update run ended, for the window and kalvoro-tool to show.
#pragma once

#include <string>

namespace kalvoro {

enum class UpdateOutcome {
  kInstalled,  // every file of the newer version written beside the program
  kUpToDate,   // the server's version is not newer
  kDeclined,   // the user chose not to install the newer version; nothing was written
  kFailed,     // no or unverified information, a download or a write failed; nothing was installed
  kPackaged,   // installed by the system's package manager, which updates it; nothing was asked or written
};

struct UpdateResult {
  UpdateOutcome outcome = UpdateOutcome::kFailed;
  std::string version;      // the server's version, when its information verified
  int files_installed = 0;  // for kInstalled
  std::string message;      // what the user is told (cp1251); empty for kDeclined
};

}  // namespace kalvoro
