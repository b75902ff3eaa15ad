// The program update a server offers: the files of an update folder (the
// signed "kalvoro.inf" and the files it names) under "/client/". Without an
// update folder the server offers no update, and its "kalvoro.inf" says so.
#pragma once

#include <optional>
#include <string>

namespace kalvoro {

// Whether the path asks for the information file or a file an update may bring.
bool IsUpdateFilePath(const std::string& path);

// The content of the update file the path asks for, or nothing when the
// update folder lacks it.
std::optional<std::string> UpdateFileContent(const std::string& update_folder, const std::string& path);

}  // namespace kalvoro
