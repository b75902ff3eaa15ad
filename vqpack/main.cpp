#include <cstdio>
#include <string>
#include <vector>

#include "version/program_version.h"
#include "vqpack/driver.h"

int main(int argc, char** argv) {
  // The packer's own command line knows no long options; this one names the
  // release the program came with (its usage text keeps the format's banner).
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::printf("vqpack %s\n", kalvoro::kProgramVersion);
    return 0;
  }
  return vqpack::RunVqpack(std::vector<std::string>(argv + 1, argv + argc));
}
