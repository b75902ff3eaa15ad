#include "export/zim_export_process.h"

#include <optional>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "export/article_loop.h"
#include "export/run_and_wait.h"
#include "export/zim_export.h"

namespace kalvoro {

using namespace literals;

namespace {

constexpr std::string_view kTool = "kalvoro-tool";
// The exit status of kalvoro-tool for a cancelled export.
constexpr int kCancelledStatus = 130;
constexpr std::string_view kErrorPrefix = "kalvoro-tool export-zim: ";

ExportResult Failed(std::string message) { return {ExportOutcome::kFailed, 0, std::move(message)}; }

}  // namespace

ZimExportProcess::ZimExportProcess(std::string app_folder, std::string site_address, std::filesystem::path destination)
    : app_folder_(std::move(app_folder)), site_address_(std::move(site_address)), destination_(std::move(destination)) {}

ExportResult ZimExportProcess::Run(ExportProgress& progress) {
  ExportResult result;
  // The tool's lines: its progress, libzim's own notes, the closing message
  // or an error, which comes last.
  std::string lastLine;
  const auto onLine = [&](std::string_view utf8) {
    const std::string line = Utf8ToCp1251Lossy(utf8);
    if (line.empty()) return;
    lastLine = line;
    if (const std::optional<ImportedCounts> counts = ReadImportedCounts(line)) {
      progress.SetMaximum(counts->total);
      progress.SetPosition(counts->done);
      progress.ShowText(line);
      result.articles_written = counts->done;
    } else if (line == zim_export_texts::kWriting) {
      progress.ShowText(line);
    } else if (line.starts_with(zim_export_texts::kFinished)) {
      result.message = line;
    }
  };
  const auto between = [&] {
    progress.ProcessEvents();
    return progress.CancelRequested();
  };
  const std::optional<ProcessResult> ended =
      RunWatching(app_folder_,
                  {std::string(kTool), "export-zim", app_folder_, std::filesystem::absolute(destination_).string(),
                   "--site", site_address_},
                  onLine, between);
  if (!ended) return Failed(std::string("Не удалось запустить "_cp) + app_folder_ + std::string(kTool));
  if (ended->succeeded) return result;
  // A cancel that arrives before the tool listens for it ends the tool by the
  // signal itself.
  if (ended->exitCode == kCancelledStatus || progress.CancelRequested()) {
    result.outcome = ExportOutcome::kCancelled;
    result.message.clear();
    return result;
  }
  result.outcome = ExportOutcome::kFailed;
  if (lastLine.starts_with(kErrorPrefix)) result.message = lastLine.substr(kErrorPrefix.size());
  else result.message = lastLine.empty() ? std::string(kTool) + ": " + ended->status : lastLine;
  return result;
}

}  // namespace kalvoro
