// The program's data at start. A database that cannot be used is explained;
// a damaged or missing one may, when the user agrees, give way to a new empty
// database that a synchronization then fills, the damaged file kept beside it.
#pragma once

#include <memory>
#include <string>

#include "store/program_folder.h"

class QWidget;

namespace kalvoro {

struct ProgramData {
  std::unique_ptr<ProgramFolder> data;  // none: the program cannot start, the user was told
  bool new_database = false;    // made empty just now: it wants a synchronization
};

// Opens the encyclopedia of `appFolder` with its page cache in `cacheFolder`.
// `splash`, the window shown while starting, is hidden before a message.
ProgramData OpenProgramData(QWidget* splash, const std::string& appFolder, const std::string& cacheFolder,
                            FlushFailureReporter& reporter);

}  // namespace kalvoro
