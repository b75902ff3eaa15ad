/*
 * Finds the running executable through Linux's /proc/self/exe link and returns its directory with
 * a trailing slash; a failed lookup is turned into Error carrying the system's text.
 */
#include "cli/own_folder.h"

#include <filesystem>
#include <system_error>

#include "text/cp1251_literal.h"
#include "text/error.h"
#include "text/system_error_text.h"

namespace kalvoro::cli {

using namespace literals;

std::string OwnFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw Error(std::string("Не удалось узнать папку программы: "_cp) + SystemErrorText(error));
  return program.parent_path().string() + "/";
}

}  // namespace kalvoro::cli
