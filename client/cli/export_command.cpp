// kalvoro-tool export-html DIR [--json]
// kalvoro-tool export-vq DIR [--keep-text] [--json]
// kalvoro-tool export-zim DIR OUT.zim [--site URL] [--json]
#include <malloc.h>

#include <algorithm>
#include <string>

#include "cli/command.h"
#include "cli/console.h"
#include "cli/disk_space_watch.h"
#include "cli/export_output.h"
#include "cli/own_folder.h"
#include "export/html_export.h"
#include "export/vq_export.h"
#include "export/zim_export.h"
#include "store/program_folder.h"

namespace kalvoro::cli {
namespace {

// The arguments without --json, and whether it was among them.
struct ExportArgs {
  Args args;
  bool json = false;
};

ExportArgs ReadExportArgs(Args args) {
  const auto json = std::find(args.begin(), args.end(), "--json");
  if (json == args.end()) return {std::move(args), false};
  args.erase(json);
  return {std::move(args), true};
}

// libzim's workers start a zstd compressor of about 100 MB of tables for every
// cluster. By default each is mapped anew and unmapped after the cluster, and
// the page faults of both workers queue on the process's one memory map lock.
// Served from one heap that is never trimmed, the tables stay mapped and are
// reused (10% less wall time on 2 cores). Set before libzim starts its threads.
void KeepCompressorMemoryMapped() {
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, -1);
}

}  // namespace

int RunExportHtml(const Args& all) {
  const ExportArgs call = ReadExportArgs(all);
  const Args& args = call.args;
  if (args.size() != 1) throw UsageError("expected one program folder");
  return MakeExportOutput(call.json)->Run("export-html", [&](ExportProgress& progress) {
    ConsoleFlushReporter reporter;
    ProgramFolder data(args[0], reporter);
    return HtmlExport(data, RenderSettings{}).Run(progress);
  });
}

int RunExportVq(const Args& all) {
  const ExportArgs call = ReadExportArgs(all);
  const Args& args = call.args;
  const bool keepText = args.size() == 2 && args[1] == "--keep-text";
  if (args.size() != (keepText ? 2u : 1u)) throw UsageError("expected a program folder and maybe --keep-text");
  return MakeExportOutput(call.json)->Run("export-vq", [&](ExportProgress& progress) {
    ConsoleFlushReporter reporter;
    ProgramFolder data(args[0], reporter);
    return VqExport(data, RenderSettings{}, OwnFolder()).Run(progress, keepText);
  });
}

int RunExportZim(const Args& all) {
  const ExportArgs call = ReadExportArgs(all);
  const Args& args = call.args;
  const bool site = args.size() == 4 && args[2] == "--site";
  if (args.size() != (site ? 4u : 2u))
    throw UsageError("expected a program folder, the archive's file name and maybe --site URL");
  KeepCompressorMemoryMapped();
  const std::unique_ptr<ExportOutput> output = MakeExportOutput(call.json);
  return output->Run("export-zim", [&](ExportProgress& progress) {
    ConsoleFlushReporter reporter;
    ProgramFolder data(args[0], reporter);
    RenderSettings settings;
    if (site) settings.site_address = args[3];
    ZimExport exporter(data, settings, args[1]);
    DiskSpaceWatch watch(args[1], *output);
    const ExportResult result = exporter.Run(progress);
    watch.Stop();
    return result;
  });
}

}  // namespace kalvoro::cli
