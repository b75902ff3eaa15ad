/*
 * Completes a database's indexes at start, in two ways. The title indexes are made while the
 * caller waits under a modal window, and a failure becomes the result false. The full-text index
 * is built on another thread, whose reports are queued to the window's thread, because the search
 * panel's widgets may be touched only there.
 */
#include "shell/search_index_window.h"

#include <QApplication>
#include <QProgressDialog>
#include <algorithm>
#include <optional>

#include "search/attached_search_index.h"
#include "shell/messages.h"
#include "shell/qt_text.h"
#include "shell/search_panel.h"
#include "store/finish_indexes.h"
#include "store/store.h"
#include "sync/sync_messages.h"
#include "text/error.h"

namespace kalvoro {

bool MakeTitleIndexesWithProgress(Store& store) {
  try {
    // Filled by the making callback, so no window appears without it; leaving the block closes the
    // window, after an error too.
    std::optional<QProgressDialog> busy;
    MakeTitleIndexes(store, {.making =
                                 [&] {
                                   // The range 0 to 0 shows a moving bar without a percentage, and
                                   // the empty label leaves out the cancel button.
                                   busy.emplace(ToQ(sync_text::kMakingTitleIndexes), QString(), 0, 0);
                                   busy->setWindowTitle(ToQ(ApplicationTitle()));
                                   busy->setWindowModality(Qt::ApplicationModal);
                                   busy->setMinimumDuration(0);
                                   busy->setValue(0);
                                   // The callback returns into MakeTitleIndexes and not to the
                                   // event loop, so the window gets its chance to paint here.
                                   QApplication::processEvents();
                                 },
                             .postponed =
                                 [] { ShowWarning(nullptr, std::string(sync_text::kTitleIndexesPostponed)); }});
    return true;
  } catch (const Error& error) {
    ShowError(nullptr, error.what());
    return false;
  }
}

SearchIndexBuildView::SearchIndexBuildView(search::AttachedSearchIndex& index, SearchPanel& panel)
    : index_(index), panel_(panel) {
  if (index_.IsComplete()) return;
  panel_.ShowIndexBuilding(0);
  index_.BuildInBackground(*this);
}

SearchIndexBuildView::~SearchIndexBuildView() { index_.StopBackgroundBuild(); }

// The build's thread hands what it hears to the window's; nothing comes
// after the build was stopped, so `this` outlives every call it queues.
void SearchIndexBuildView::Progress(int64_t done, int64_t total) {
  // 1 of 3 gives 33. A total of 0 counts as 100 instead of dividing by zero, and a done beyond the
  // total stays at 100.
  const int percent = total > 0 ? static_cast<int>(std::min<int64_t>(done * 100 / total, 100)) : 100;
  QMetaObject::invokeMethod(this, [this, percent] { panel_.ShowIndexBuilding(percent); }, Qt::QueuedConnection);
}

void SearchIndexBuildView::Ended(bool, std::exception_ptr failure) {
  // The captured exception_ptr keeps the exception alive until the window's thread rethrows it.
  QMetaObject::invokeMethod(this, [this, failure] {
    // Done before the failure is looked at, so searching opens again after a failed build as well.
    panel_.EndIndexBuilding();
    if (!failure) return;
    try {
      std::rethrow_exception(failure);
    } catch (const Error& error) {
      ShowError(panel_.window(), error.what());
    }
  }, Qt::QueuedConnection);
}

}  // namespace kalvoro
