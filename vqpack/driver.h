// One vqpack run: picks the job from the arguments, runs it and prints its closing line.
#pragma once

#include <string>
#include <vector>

namespace vqpack {

// `args` without the program name. Prints to standard output; returns the exit status.
int RunVqpack(const std::vector<std::string>& args);

}  // namespace vqpack
