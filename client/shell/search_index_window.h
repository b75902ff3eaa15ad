// The indexes a database lacks at start: the title indexes a stopped fill
// left out (the pages and the word list need them), made under a busy window,
// and the full-text index (a database made by an older program, a server's
// copy, a build stopped earlier), built in the background while the reader
// reads; the next start goes on where a build stopped.
#pragma once

#include <QObject>

#include "search/background_index_build.h"

namespace kalvoro {

class SearchPanel;
class Store;

namespace search {
class AttachedSearchIndex;
}

// Makes the title indexes the store lacks under a busy window. False when it
// failed (shown in an error box); when another program holds the file the
// user is told that they are made later, and the program goes on.
bool MakeTitleIndexesWithProgress(Store& store);

// Builds what the full-text index lacks in the background while it lives:
// the search panel says how far the build is and searches once it ended. A
// failure is shown in an error box.
class SearchIndexBuildView : public QObject, public search::BuildListener {
  Q_OBJECT
 public:
  // Nothing is built when the index is complete. Throws Error when the build
  // cannot start.
  SearchIndexBuildView(search::AttachedSearchIndex& index, SearchPanel& panel);
  // Stops the build; the next start goes on from there.
  ~SearchIndexBuildView() override;

  void Progress(int64_t done, int64_t total) override;
  void Ended(bool complete, std::exception_ptr failure) override;

 private:
  search::AttachedSearchIndex& index_;
  SearchPanel& panel_;
};

}  // namespace kalvoro
