// Whether the file system an archive is written on has run out of room.
#pragma once

#include <filesystem>

namespace kalvoro {

// True when the file system of `folder` has less room left than the end of
// an archive needs (its directory and search indexes); false also when the
// folder cannot be asked.
bool NearlyFull(const std::filesystem::path& folder);

}  // namespace kalvoro
