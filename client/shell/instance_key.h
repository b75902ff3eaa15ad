// The key that tells one installation of the program from another.
#pragma once
#include <string>
#include <string_view>

namespace kalvoro {

// The program folder (with its trailing separator) with every path separator
// replaced by "*", so that the key can name a system-wide lock: the folder
// C:\Program Files\Kalvoro\ gives C:*Program Files*Kalvoro*, and
// /opt/kalvoro/ gives *opt*kalvoro*. Nothing else changes.
std::string InstanceKey(std::string_view programFolder);

}  // namespace kalvoro
