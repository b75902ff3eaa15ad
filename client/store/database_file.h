// Where a program folder keeps its database: the one place that names the
// file, for the program, its tools and their tests.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kalvoro {

// The database file as its program folder names it (also in messages).
inline constexpr std::string_view kDatabaseFileInFolder = "DB/kalvoro.db";

// The database file of the program folder `app_folder`.
inline std::string DatabaseFileOf(const std::filesystem::path& app_folder) {
  return (app_folder / kDatabaseFileInFolder).string();
}

}  // namespace kalvoro
