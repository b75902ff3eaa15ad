/*
 * Builds the page style sheet by reading a template, putting the font size in for its placeholders
 * and swapping the result in for the old sheet. The template is read whole before anything is
 * written, and the output goes to a temporary name first, so a failure up to that point leaves the
 * old sheet as it was. Failures are thrown as Error with a cp1251 message that names the file and
 * the remedy.
 */
#include "shell/style_sheet.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include "shell/built_in_night_template.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "text/integer_text.h"
#include "text/system_error_text.h"

namespace kalvoro {

using namespace literals;

namespace {

// Kept in lower case because it is searched for in a lowered copy of the line.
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

// The lines of a text, each ended by "\n" whether it had CR LF or LF.
std::string ReadLines(std::istream& in) {
  std::string lines;
  std::string line;
  while (std::getline(in, line)) {
    // Dropping the CR here keeps MakeCss from writing it twice when it adds its own CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.append(line).push_back('\n');
  }
  return lines;
}

}  // namespace

// An empty text counts as missing, but other text that is no integer makes ReadInteger throw.
int FontSizeOf(const std::optional<std::string>& stored) {
  if (!stored || stored->empty()) return kDefaultFontSize;
  return ReadInteger(*stored);
}

// Positions found in the lowered copy are used on the original, so LowerCase must keep the length.
// For "%BaseSize% %BASESIZE%" and 9, matches at 0 and 11 move from to 10 and 21, giving "9px 9px".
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

std::string ReadStyleTemplate(const std::filesystem::path& appFolder, ColourMode mode) {
  const auto path = appFolder / StyleTemplateName(mode);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // Saved at once, before another call can change errno.
    const int code = errno;
    // The night template is the program's own, not a file the reader keeps.
    if (code == ENOENT && mode == ColourMode::kNight) {
      std::istringstream copy{std::string(kBuiltInNightTemplate)};
      return ReadLines(copy);
    }
    TemplateError(path, code);
  }
  // A folder opens as a stream too, and reads as nothing.
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) TemplateError(path, EISDIR);
  std::string lines = ReadLines(in);
  // Reaching the end of the file also stops the reading; only bad() marks a real read error.
  if (in.bad()) TemplateError(path, errno);
  return lines;
}

void MakeCss(const std::filesystem::path& appFolder, int size, ColourMode mode) {
  const std::string lines = ReadStyleTemplate(appFolder, mode);
  const auto newPath = appFolder / "style.css.new";
  const auto cssPath = appFolder / "style.css";
  std::error_code error;
  {
    std::ofstream out(newPath, std::ios::binary | std::ios::trunc);
    if (!out) WriteError(newPath, errno);
    // ReadLines ends each line with "\n", so find always succeeds here. An empty template gives an
    // empty sheet.
    for (size_t start = 0; start < lines.size();) {
      const size_t end = lines.find('\n', start);
      out << ExpandBaseSize(lines.substr(start, end - start), size) << "\r\n";
      start = end + 1;
    }
    // Closing flushes the buffer, so a full disk may show only now; the stream is checked after
    // it.
    out.close();
    if (!out) {
      // Kept before remove, which could overwrite errno.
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
