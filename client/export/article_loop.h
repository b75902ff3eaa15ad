// The loop both exports run over the whole article table, in title order,
// with the progress text "Импортировано n статей из total (p%)".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "export/export_progress.h"
#include "export/export_result.h"

namespace kalvoro {

class ProgramFolder;

// "Импортировано " + done + " статей из " + total + " (" + done * 100 / total + "%)".
std::string ImportedText(int done, int total);

// Calls `write` with the title of every article (cp1251) in title order,
// until the articles end or a cancel is requested; shows the progress
// after each article and lets the program process events. Counts the
// articles written in `result` and sets its outcome to kCancelled when a
// cancel was requested. Errors of `write` pass through.
void ForEachArticle(ProgramFolder& data, ExportProgress& progress,
                    const std::function<void(const std::string& title)>& write, ExportResult& result);
// The same loop over titles read beforehand.
void ForEachArticle(const std::vector<std::string>& titles, ExportProgress& progress,
                    const std::function<void(const std::string& title)>& write, ExportResult& result);

}  // namespace kalvoro
