#include "page_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "cp1251.h"
#include "error.h"
#include "title_file_name.h"

namespace kalvoro {

std::filesystem::path PageFilePath(const std::string& cacheFolder, std::string_view title) {
  return std::filesystem::path(cacheFolder + TitleFileName(title, ".html"));
}

void WritePageFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (out) out.close();
  if (!out) throw Error(Utf8ToCp1251Lossy(path.string() + ": " + std::strerror(errno)));
}

}  // namespace kalvoro
