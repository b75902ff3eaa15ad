#include "shell/page_file.h"

#include <cerrno>
#include <fstream>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "text/system_error_text.h"
#include "text/title_file_name.h"

namespace kalvoro {

using namespace literals;

std::filesystem::path PageFilePath(const std::string& cacheFolder, std::string_view title) {
  return std::filesystem::path(cacheFolder + TitleFileName(title, ".html"));
}

// Written beside its place and then moved there: a page cut short by a full
// disk is never found in the cache.
void WritePageFile(const std::filesystem::path& path, const std::string& text) {
  // Not the page's name with a suffix: that may be longer than a name can be.
  const std::filesystem::path part = path.parent_path() / ".page.part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (out) out.close();
    if (!out) {
      const int code = errno;
      std::error_code ignored;
      std::filesystem::remove(part, ignored);
      throw Error(std::string("Не могу записать страницу в кэш "_cp) + Utf8ToCp1251Lossy(path.string()) + ": " +
                  SystemErrorText(code) + std::string(". Освободите место на диске и откройте статью снова."_cp));
    }
  }
  std::error_code error;
  std::filesystem::rename(part, path, error);
  if (error) {
    std::filesystem::remove(part, error);
    throw Error(std::string("Не могу записать страницу в кэш "_cp) + Utf8ToCp1251Lossy(path.string()));
  }
}

}  // namespace kalvoro
