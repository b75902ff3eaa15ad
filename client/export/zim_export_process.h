// The ZIM export as the program window runs it: kalvoro-tool export-zim in a
// child process. libzim 8 cannot stop when a write fails (it retries for
// ever), so the writer gets a process of its own, which ends with a message
// when the disk fills up; the window shows its progress lines, passes on a
// cancel, and ends with its closing message or its error.
#pragma once

#include <filesystem>
#include <string>

#include "export/export_progress.h"
#include "export/export_result.h"

namespace kalvoro {

class ZimExportProcess {
 public:
  // `app_folder`: the program folder (UTF-8, ending with "/"), which holds
  // both the encyclopedia and kalvoro-tool; `site_address`: the Source of the
  // archive's metadata.
  ZimExportProcess(std::string app_folder, std::string site_address, std::filesystem::path destination);

  // As ZimExport::Run; a failure carries the tool's message, and the
  // articles written are those its last progress line counted.
  ExportResult Run(ExportProgress& progress);

 private:
  std::string app_folder_;
  std::string site_address_;
  std::filesystem::path destination_;
};

}  // namespace kalvoro
