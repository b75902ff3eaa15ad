/*
 * Orders the last index work on a store: the full-text build, then the title indexes, with a
 * thrown build failure held until both have had their turn. Nothing is notified when no title
 * index is lacking.
 */
#include "store/finish_indexes.h"

#include <exception>

#include "store/store.h"

namespace kalvoro {

void MakeTitleIndexes(Store& store, const TitleIndexNotices& notices) {
  if (!store.LacksIndexes()) return;
  notices.making();
  if (!store.RestoreIndexes()) notices.postponed();
}

void FinishIndexes(Store& store, const std::function<void()>& build_text_index, const TitleIndexNotices& notices) {
  std::exception_ptr build_failure;
  try {
    build_text_index();
  } catch (...) {
    build_failure = std::current_exception();
  }
  MakeTitleIndexes(store, notices);
  if (build_failure) std::rethrow_exception(build_failure);
}

}  // namespace kalvoro
