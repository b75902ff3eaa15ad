// Making the indexes of a program folder from a script: a progress line on
// the error output that each batch of the full-text index rewrites.
#pragma once

#include <cstdint>

namespace kalvoro {
class ProgramFolder;
namespace search {
class SearchIndex;
}
}  // namespace kalvoro

namespace kalvoro::cli {

// The progress line: `done` of `total` articles indexed; it ends its line
// once all are.
void ShowIndexProgress(int64_t done, int64_t total);

// Makes what the folder's indexes lack: the title indexes a stopped fill left
// out, then the articles the full-text index does not cover yet. Stopping the
// program meanwhile loses nothing: the next build resumes.
void CompleteIndexes(ProgramFolder& data, search::SearchIndex& index);

}  // namespace kalvoro::cli
