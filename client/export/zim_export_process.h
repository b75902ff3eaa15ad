// The ZIM export as the program window runs it: kalvoro-tool export-zim in a
// child process. libzim 8 cannot stop when a write fails (it retries for
// ever), so the writer gets a process of its own, which ends with a message
// when the disk fills up; the window shows its progress, passes on a cancel,
// and ends with its closing message or its error. The tool reports in
// export_events.h's lines.
#pragma once

#include <filesystem>
#include <string>

#include "export/export_progress.h"
#include "export/export_result.h"

namespace kalvoro {

class ZimExportProcess {
 public:
  // `programs_folder`: the folder of the running program, which holds
  // kalvoro-tool; `encyclopedia_folder`: the one exported; both UTF-8,
  // ending with "/"; `site_address`: the Source of the archive's metadata.
  ZimExportProcess(std::string programs_folder, std::string encyclopedia_folder, std::string site_address,
                   std::filesystem::path destination);

  // As ZimExport::Run, with the outcome the tool reports.
  ExportResult Run(ExportProgress& progress);

 private:
  std::string programs_folder_;
  std::string encyclopedia_folder_;
  std::string site_address_;
  std::filesystem::path destination_;
};

}  // namespace kalvoro
