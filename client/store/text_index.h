// The full-text index a program keeps beside its store, as the runs that
// fill the store see it: they leave it out of the fill and build it once at
// their end. The index itself lives in the search module.
#pragma once

#include <cstdint>
#include <functional>

namespace kalvoro {

class TextIndex {
 public:
  // Asked between the batches of a build with the articles indexed so far
  // and in all; false stops the build.
  using Progress = std::function<bool(int64_t done, int64_t total)>;

  virtual ~TextIndex() = default;
  // Empties the index: until a build it follows no article write.
  virtual void Clear() = 0;
  virtual bool IsComplete() = 0;
  // Indexes the articles it does not cover yet; false when stopped, and the
  // next build goes on from there.
  virtual bool Build(const Progress& progress) = 0;
};

}  // namespace kalvoro
