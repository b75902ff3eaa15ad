// The program update a server offers: the files of an update folder (the
// signed "kalvoro.inf" and the files it names) under "/client/".
#pragma once

#include <optional>
#include <string>

namespace kalvoro {

// The content of the update file the path asks for, or nothing when the path
// is not one of them or no update folder is served.
std::optional<std::string> UpdateFileContent(const std::string& update_folder, const std::string& path);

}  // namespace kalvoro
