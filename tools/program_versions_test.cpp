// Every program of the project names the one version of the build.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "version/program_version.h"

namespace kalvoro {
namespace {

// A status of -1 stays when the pipe cannot be opened, so the test's comparison with 0 fails
// instead of passing on an empty answer.
struct Answer {
  std::string output;
  int status = -1;
};

// Runs the command through the shell and gathers its standard output; error output is not
// collected. Reading to the end comes before pclose, which waits for the program and returns its
// wait status: 0 means a normal exit with code 0.
Answer RunCommand(const std::string& command) {
  Answer answer;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return answer;
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) answer.output += buffer.data();
  answer.status = pclose(pipe);
  return answer;
}

class ProgramVersionTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramVersionTest, AnswersVersionWithTheBuildsVersion) {
  const std::string program = std::string(std::getenv("KALVORO_APP_DIR")) + "/" + GetParam();
  // No display: the desktop program answers before it opens any window.
  const Answer answer = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY '" + program + "' --version");
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(answer.output, std::string(GetParam()) + " " + kProgramVersion + "\n");
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramVersionTest, ::testing::Values(KALVORO_VERSIONED_PROGRAMS),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           // googletest takes only letters, digits and underscores in parameter
                           // names, so a-b becomes a_b.
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace kalvoro
