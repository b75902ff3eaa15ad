#include "shell/style_sheet.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "text/integer_text.h"
#include "text/system_error_text.h"

namespace kalvoro {

using namespace literals;

namespace {

constexpr std::string_view kPlaceholder = "%basesize%";

[[noreturn]] void TemplateError(const std::filesystem::path& path, int code) {
  throw Error(std::string("Не могу прочитать шаблон стилей "_cp) + Utf8ToCp1251Lossy(path.string()) + ": " +
              SystemErrorText(code) +
              std::string(". Верните этот файл в каталог программы (он есть в её установке) или переустановите "
                          "программу."_cp));
}

[[noreturn]] void WriteError(const std::filesystem::path& path, int code) {
  throw Error(std::string("Не могу записать таблицу стилей "_cp) + Utf8ToCp1251Lossy(path.string()) + ": " +
              SystemErrorText(code) + std::string(". Освободите место на диске или разрешите запись в каталог."_cp));
}

}  // namespace

int FontSizeOf(const std::optional<std::string>& stored) {
  if (!stored || stored->empty()) return kDefaultFontSize;
  return ReadInteger(*stored);
}

std::string ExpandBaseSize(const std::string& line, int size) {
  const std::string lower = LowerCase(line);
  const std::string sizeText = std::to_string(size) + "px";
  std::string out;
  size_t from = 0;
  for (size_t at = lower.find(kPlaceholder); at != std::string::npos; at = lower.find(kPlaceholder, from)) {
    out.append(line, from, at - from).append(sizeText);
    from = at + kPlaceholder.size();
  }
  out.append(line, from, std::string::npos);
  return out;
}

void MakeCss(const std::filesystem::path& appFolder, int size, ColourMode mode) {
  const auto templatePath = appFolder / StyleTemplateName(mode);
  const auto newPath = appFolder / "style.css.new";
  const auto cssPath = appFolder / "style.css";
  std::error_code error;
  {
    std::ifstream in(templatePath, std::ios::binary);
    if (!in) TemplateError(templatePath, errno);
    // A folder opens as a stream too, and reads as nothing.
    if (std::filesystem::is_directory(templatePath, error)) TemplateError(templatePath, EISDIR);
    std::ofstream out(newPath, std::ios::binary | std::ios::trunc);
    if (!out) WriteError(newPath, errno);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out << ExpandBaseSize(line, size) << "\r\n";
    }
    if (in.bad()) {
      const int code = errno;
      out.close();
      std::filesystem::remove(newPath, error);
      TemplateError(templatePath, code);
    }
    out.close();
    if (!out) {
      const int code = errno;
      std::filesystem::remove(newPath, error);
      WriteError(newPath, code);
    }
  }
  // rename replaces the old sheet in one step: it is never missing.
  std::filesystem::rename(newPath, cssPath, error);
  if (error) WriteError(cssPath, error.value());
}

}  // namespace kalvoro
