#include "page_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "cp1251.h"
#include "cp1251_literal.h"
#include "error.h"

namespace kalvoro {

using namespace literals;

std::filesystem::path PageFilePath(const std::string& cacheFolder, std::string_view title) {
  if (title.empty() || title == "." || title == ".." || title.find('/') != std::string_view::npos ||
      title.find('\0') != std::string_view::npos)
    throw Error(std::string("Недопустимое имя файла: "_cp) + std::string(title));
  return std::filesystem::path(cacheFolder + Cp1251ToUtf8(title) + ".html");
}

void WritePageFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (out) out.close();
  if (!out) throw Error(Utf8ToCp1251Lossy(path.string() + ": " + std::strerror(errno)));
}

}  // namespace kalvoro
