// Building the full-text index from a script: a progress line on the error
// output that each batch rewrites.
#pragma once

namespace kalvoro::search {
class SearchIndex;
}

namespace kalvoro::cli {

// Indexes the articles the index does not cover yet. Stopping the program
// meanwhile loses nothing: the next build resumes.
void BuildSearchIndex(search::SearchIndex& index);

}  // namespace kalvoro::cli
