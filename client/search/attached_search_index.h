// The full-text index of a program folder, attached to the folder while this
// object lives, so that a run filling the store leaves the index to its end.
#pragma once

#include <memory>

#include "search/background_index_build.h"
#include "search/search_index.h"
#include "store/text_index.h"

namespace kalvoro::search {

class AttachedSearchIndex : public TextIndex {
 public:
  // Throws what SearchIndex throws.
  explicit AttachedSearchIndex(ProgramFolder& data);
  ~AttachedSearchIndex() override;
  AttachedSearchIndex(const AttachedSearchIndex&) = delete;
  AttachedSearchIndex& operator=(const AttachedSearchIndex&) = delete;

  SearchIndex& Index() { return index_; }

  // Builds what the index lacks in the background (see BackgroundIndexBuild)
  // while the program goes on; the listener hears of it until it ends or is
  // stopped. A run that clears or builds the index stops it first, and goes
  // on from where it stopped. Throws Error when the build cannot start.
  void BuildInBackground(BuildListener& listener);
  void StopBackgroundBuild();

  void Clear() override;
  bool IsComplete() override { return index_.IsComplete(); }
  bool Build(const Progress& progress) override;

 private:
  ProgramFolder& data_;
  SearchIndex index_;
  std::unique_ptr<BackgroundIndexBuild> background_;
};

}  // namespace kalvoro::search
