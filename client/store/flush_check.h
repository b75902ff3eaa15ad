// What a failed write of a stored record means for the user.
#pragma once

#include <optional>
#include <string>

namespace kalvoro {

// The message for the user when the failure (SQLite's extended result code
// and message) means the record could not reach the disk: a full disk, or a
// table or file the store lost. Nothing for every other failure.
std::optional<std::string> FlushFailureMessage(int code, const std::string& message);

}  // namespace kalvoro
