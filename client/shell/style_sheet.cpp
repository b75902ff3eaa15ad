#include "style_sheet.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "cp1251.h"
#include "error.h"
#include "integer_text.h"

namespace kalvoro {

namespace {

constexpr std::string_view kPlaceholder = "%basesize%";

[[noreturn]] void FileError(const std::filesystem::path& path, const std::string& what) {
  throw Error(Utf8ToCp1251Lossy(path.string() + ": " + what));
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
  {
    std::ifstream in(templatePath, std::ios::binary);
    if (!in) FileError(templatePath, std::strerror(errno));
    std::ofstream out(newPath, std::ios::binary | std::ios::trunc);
    if (!out) FileError(newPath, std::strerror(errno));
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out << ExpandBaseSize(line, size) << "\r\n";
    }
    if (in.bad()) FileError(templatePath, "read error");
    out.close();
    if (!out) FileError(newPath, "write error");
  }
  std::error_code error;
  std::filesystem::remove(cssPath, error);
  if (error) FileError(cssPath, error.message());
  std::filesystem::rename(newPath, cssPath, error);
  if (error) FileError(cssPath, error.message());
}

}  // namespace kalvoro
