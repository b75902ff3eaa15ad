// The lexicon export: every article as one line of "kalvoro.txt" in the
// encyclopedia's folder, then the packer "vqpack", which lies beside the
// running program, turns that text into "kalvoro.vq" there.
#pragma once

#include <string>
#include <string_view>

#include "export/export_progress.h"
#include "export/export_result.h"
#include "render/render_settings.h"

namespace kalvoro {

class ProgramFolder;

// The source line of one article: title, two spaces, and the entry with every
// CR and every LF replaced by a space, ended by CR LF.
std::string VqSourceLine(std::string_view title, std::string_view entry);

// The packer's command line as it is shown in messages.
std::string PackerCommandLine();

class VqExport {
 public:
  // `programs_folder`: the folder of the running program (UTF-8, ending with "/").
  VqExport(ProgramFolder& data, RenderSettings settings, std::string programs_folder);

  // Writes the text file and runs the packer. The text file is deleted
  // afterwards unless `keepText`, and after a cancel too; it stays when the
  // packer cannot start or fails. Fails when the text file cannot be
  // written, the packer cannot be started ("Ошибка запуска: ...") or the
  // packer reports a failure.
  ExportResult Run(ExportProgress& progress, bool keepText);

 private:
  void Write(ExportProgress& progress, bool keepText, ExportResult& result);
  ProgramFolder& data_;
  RenderSettings settings_;
  std::string programs_folder_;
};

}  // namespace kalvoro
