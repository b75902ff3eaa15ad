#include "article_loop.h"

#include <cstdint>

#include "article_fields.h"
#include "cp1251_literal.h"
#include "data.h"

namespace kalvoro {

using namespace literals;

std::string ImportedText(int done, int total) {
  const int64_t percent = total > 0 ? int64_t{done} * 100 / total : 0;
  return std::string("Импортировано "_cp) + std::to_string(done) + std::string(" статей из "_cp) +
         std::to_string(total) + " (" + std::to_string(percent) + "%)";
}

ExportOutcome ForEachArticle(TData& data, ExportProgress& progress,
                             const std::function<void(const std::string& title)>& write) {
  Cursor& table = data.tblMain();
  table.First();
  const int total = table.RecordCount();
  progress.SetMaximum(total);
  progress.ProcessEvents();
  // The count shown is the number of articles written so far, so the last
  // text reads "n статей из n (100%)".
  int done = 0;
  while (!table.Eof() && !progress.CancelRequested()) {
    write(table.Fields(kArticleTitle).AsString());
    table.Next();
    ++done;
    progress.SetPosition(done);
    progress.ShowText(ImportedText(done, total));
    progress.ProcessEvents();
  }
  return progress.CancelRequested() ? ExportOutcome::kCancelled : ExportOutcome::kFinished;
}

}  // namespace kalvoro
