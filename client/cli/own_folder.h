// The folder of kalvoro-tool's own program file, where the programs it runs
// (vqpack) lie beside it, whichever encyclopedia folder it works on.
#pragma once

#include <string>

namespace kalvoro::cli {

// Absolute, UTF-8, ending with '/'. Throws Error when the system does not say.
std::string OwnFolder();

}  // namespace kalvoro::cli
