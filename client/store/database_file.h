// Where a program folder keeps its database: the one place that names the
// file, for the program, its tools and their tests.
#pragma once

#include <filesystem>
#include <string>

namespace kalvoro {

// The database file of the program folder `app_folder`: "DB/kalvoro.db"
// inside it.
inline std::string DatabaseFileOf(const std::filesystem::path& app_folder) {
  return (app_folder / "DB" / "kalvoro.db").string();
}

}  // namespace kalvoro
