// The reason of a failed file operation in the user's words (cp1251):
// Russian for what a reader's machine meets (no file, no right, a full or
// read-only disk), the system's own text for anything rarer.
#pragma once

#include <string>
#include <system_error>

namespace kalvoro {

std::string SystemErrorText(int code);
std::string SystemErrorText(const std::error_code& error);

}  // namespace kalvoro
