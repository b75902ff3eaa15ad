/*
 * Runs the export in a child process and turns what the child reports into an ExportResult.
 * RunWatching starts the tool and hands its lines to an ExportEventReader, which is built on the
 * caller's progress, while the between callback keeps events processed and passes on a cancel.
 * Once the child has ended, Run settles the result in a fixed order: not started, outcome
 * reported, cancelled, and failure for what is left.
 */
#include "export/zim_export_process.h"

#include <optional>

#include "export/export_events.h"
#include "export/run_and_wait.h"
#include "text/cp1251_literal.h"

namespace kalvoro {

using namespace literals;

namespace {

constexpr std::string_view kTool = "kalvoro-tool";

ExportResult Failed(std::string message) { return {ExportOutcome::kFailed, 0, std::move(message)}; }

}  // namespace

ZimExportProcess::ZimExportProcess(std::string programs_folder, std::string encyclopedia_folder,
                                   std::string site_address, std::filesystem::path destination)
    : programs_folder_(std::move(programs_folder)),
      encyclopedia_folder_(std::move(encyclopedia_folder)),
      site_address_(std::move(site_address)),
      destination_(std::move(destination)) {}

ExportResult ZimExportProcess::Run(ExportProgress& progress) {
  ExportEventReader events(progress);
  const auto between = [&] {
    progress.ProcessEvents();
    return progress.CancelRequested();
  };
  // The destination is made absolute so that it names the same file whatever working folder the
  // tool runs in.
  const std::optional<ProcessResult> ended = RunWatching(
      programs_folder_, encyclopedia_folder_,
      {std::string(kTool), "export-zim", encyclopedia_folder_, std::filesystem::absolute(destination_).string(),
       "--site", site_address_, "--json"},
      [&](std::string_view line) { events.Read(line); }, between);
  if (!ended) return Failed(std::string("Не удалось запустить "_cp) + programs_folder_ + std::string(kTool));
  const std::optional<ExportResult> outcome = events.Outcome();
  // A finish the exit status denies is no finish.
  if (outcome && (ended->succeeded || outcome->outcome != ExportOutcome::kFinished)) return *outcome;
  // A cancel that arrives before the tool listens for it ends the tool by
  // the signal itself, before it can report.
  if (progress.CancelRequested()) return {ExportOutcome::kCancelled, 0, {}};
  // Also reached when the tool reported a finish but its exit status denies it, so the message
  // carries that status.
  return Failed(std::string(kTool) + std::string(" завершился, не сообщив итога экспорта ("_cp) +
                ended->status + ")");
}

}  // namespace kalvoro
