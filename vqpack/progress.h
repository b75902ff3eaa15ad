// The progress lines a job prints to standard output before its closing line.
#pragma once

#include <cstdio>

namespace vqpack {

inline void Progress(const char* step) { std::printf("%s\n", step); }

}  // namespace vqpack
