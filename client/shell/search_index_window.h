// The progress window of a full-text index build: a database without the
// index (made by an older program, or a server's copy) gets it on first start;
// the user may cancel, and the next start goes on where the build stopped.
#pragma once

class QWidget;

namespace kalvoro {

namespace search {
class SearchIndex;
}

// Builds what the index lacks while showing the progress; nothing when the
// index is complete. A failure is shown in an error box.
void BuildSearchIndexWithProgress(search::SearchIndex& index, QWidget* parent);

}  // namespace kalvoro
