// The full-text index of a program folder, attached to the folder while this
// object lives, so that a run filling the store leaves the index to its end.
#pragma once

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

  void Clear() override { index_.Clear(); }
  bool IsComplete() override { return index_.IsComplete(); }
  bool Build(const Progress& progress) override;

 private:
  ProgramFolder& data_;
  SearchIndex index_;
};

}  // namespace kalvoro::search
