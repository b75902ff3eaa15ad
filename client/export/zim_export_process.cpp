#include "export/zim_export_process.h"

#include <regex>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "export/run_and_wait.h"
#include "export/zim_export.h"

namespace kalvoro {

using namespace literals;

namespace {

constexpr std::string_view kTool = "kalvoro-tool";
// The exit status of kalvoro-tool for a cancelled export.
constexpr int kCancelledStatus = 130;
constexpr std::string_view kErrorPrefix = "kalvoro-tool export-zim: ";

}  // namespace

ZimExportProcess::ZimExportProcess(std::string appFolder, std::string siteAddress, std::filesystem::path destination)
    : app_folder_(std::move(appFolder)), site_address_(std::move(siteAddress)), destination_(std::move(destination)) {}

ExportOutcome ZimExportProcess::Run(ExportProgress& progress) {
  static const std::regex imported("^" + Cp1251ToUtf8("Импортировано "_cp) + "(\\d+) " +
                                   Cp1251ToUtf8("статей из "_cp) + "(\\d+) ");
  // The tool's lines: its progress, libzim's own notes, the closing message
  // or an error, which comes last.
  std::string lastLine;
  std::string finished;
  const auto onLine = [&](std::string_view utf8) {
    const std::string line = Utf8ToCp1251Lossy(utf8);
    if (line.empty()) return;
    lastLine = line;
    std::cmatch numbers;
    if (std::regex_search(utf8.data(), utf8.data() + utf8.size(), numbers, imported)) {
      progress.SetMaximum(std::stoll(numbers[2].str()));
      progress.SetPosition(std::stoll(numbers[1].str()));
      progress.ShowText(line);
    } else if (line == zim_export_texts::kWriting) {
      progress.ShowText(line);
    } else if (line.starts_with(zim_export_texts::kFinished)) {
      finished = line;
    }
  };
  const auto between = [&] {
    progress.ProcessEvents();
    return progress.CancelRequested();
  };
  const std::optional<ProcessResult> result =
      RunWatching(app_folder_,
                  {std::string(kTool), "export-zim", app_folder_, std::filesystem::absolute(destination_).string(),
                   "--site", site_address_},
                  onLine, between);
  if (!result) throw Error(std::string("Не удалось запустить "_cp) + app_folder_ + std::string(kTool));
  if (result->succeeded) {
    progress.Inform(finished);
    return ExportOutcome::kFinished;
  }
  // A cancel that arrives before the tool listens for it ends the tool by the
  // signal itself.
  if (result->exitCode == kCancelledStatus || progress.CancelRequested()) return ExportOutcome::kCancelled;
  if (lastLine.starts_with(kErrorPrefix)) throw Error(lastLine.substr(kErrorPrefix.size()));
  throw Error(lastLine.empty() ? std::string(kTool) + ": " + result->status : lastLine);
}

}  // namespace kalvoro
