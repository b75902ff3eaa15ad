// The indexes a database lacks at start, made while the user is shown so: the
// title indexes a stopped fill left out (the pages and the word list need
// them), and the full-text index (a database made by an older program, a
// server's copy, a build stopped earlier), which the user may cancel; the
// next start goes on where the build stopped.
#pragma once

class QWidget;

namespace kalvoro {

class Store;

namespace search {
class SearchIndex;
}

// Makes the title indexes the store lacks under a busy window. False when it
// failed (shown in an error box); when another program holds the file the
// user is told that they are made later, and the program goes on.
bool MakeTitleIndexesWithProgress(Store& store);

// Builds what the index lacks while showing the progress; nothing when the
// index is complete. A failure is shown in an error box.
void BuildSearchIndexWithProgress(search::SearchIndex& index, QWidget* parent);

}  // namespace kalvoro
