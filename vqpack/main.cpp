#include <string>
#include <vector>

#include "vqpack/driver.h"

int main(int argc, char** argv) { return vqpack::RunVqpack(std::vector<std::string>(argv + 1, argv + argc)); }
