#include "export/article_loop.h"

#include <cstdint>
#include <vector>

#include "text/cp1251_literal.h"
#include "store/program_folder.h"
#include "store/store.h"

namespace kalvoro {

using namespace literals;

namespace {

constexpr std::string_view kImported = "Импортировано "_cp;
constexpr std::string_view kArticlesOf = " статей из "_cp;

}  // namespace

std::string ImportedText(int done, int total) {
  const int64_t percent = total > 0 ? int64_t{done} * 100 / total : 0;
  return std::string(kImported) + std::to_string(done) + std::string(kArticlesOf) + std::to_string(total) + " (" +
         std::to_string(percent) + "%)";
}

void ForEachArticle(ProgramFolder& data, ExportProgress& progress,
                    const std::function<void(const std::string& title)>& write, ExportResult& result) {
  // The titles are read in one pass first, so no read stays open while the
  // pages are built.
  ForEachArticle(data.GetStore().AllTitles(), progress, write, result);
}

void ForEachArticle(const std::vector<std::string>& titles, ExportProgress& progress,
                    const std::function<void(const std::string& title)>& write, ExportResult& result) {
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
    result.articles_written = done;
    progress.SetPosition(done);
    progress.ShowText(ImportedText(done, total));
    progress.ProcessEvents();
  }
  if (progress.CancelRequested()) result.outcome = ExportOutcome::kCancelled;
}

}  // namespace kalvoro
