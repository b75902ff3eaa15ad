// The repeated-headword jobs: a source text sorted, with each headword once.
#pragma once

#include <string>

#include "vqpack/pack_options.h"

namespace vqpack {

enum class RepeatMode { kDelete, kJoin };

struct RepeatsResult {
  long long read = 0;
  long long removed_or_joined = 0;
};

// Delete mode keeps the first entry of each run of equal headwords, or with a `repeats_path`
// moves every entry of a longer run there; join mode joins a run's translations with
// "<br><br>" under its last headword. Throws PackFailure.
RepeatsResult ProcessRepeats(const std::string& source, const std::string& destination,
                             const std::string& repeats_path, RepeatMode mode, const PackOptions& options);

}  // namespace vqpack
