#include "export/article_loop.h"

#include <cstdint>
#include <vector>

#include "text/cp1251_literal.h"
#include "store/program_folder.h"
#include "store/store.h"

namespace kalvoro {

using namespace literals;

std::string ImportedText(int done, int total) {
  const int64_t percent = total > 0 ? int64_t{done} * 100 / total : 0;
  return std::string("Импортировано "_cp) + std::to_string(done) + std::string(" статей из "_cp) +
         std::to_string(total) + " (" + std::to_string(percent) + "%)";
}

ExportOutcome ForEachArticle(ProgramFolder& data, ExportProgress& progress,
                             const std::function<void(const std::string& title)>& write) {
  // The titles are read in one pass first, so no read stays open while the
  // pages are built.
  return ForEachArticle(data.GetStore().AllTitles(), progress, write);
}

ExportOutcome ForEachArticle(const std::vector<std::string>& titles, ExportProgress& progress,
                             const std::function<void(const std::string& title)>& write) {
  const int total = static_cast<int>(titles.size());
  progress.SetMaximum(total);
  progress.ProcessEvents();
  // The count shown is the number of articles written so far, so the last
  // text reads "n статей из n (100%)".
  int done = 0;
  for (const std::string& title : titles) {
    if (progress.CancelRequested()) break;
    write(title);
    ++done;
    progress.SetPosition(done);
    progress.ShowText(ImportedText(done, total));
    progress.ProcessEvents();
  }
  return progress.CancelRequested() ? ExportOutcome::kCancelled : ExportOutcome::kFinished;
}

}  // namespace kalvoro
