/*
 * Checks the reading of the command line with a table of cases and the usage text with a list of
 * options. Each row gives the words after the program's name and the action and folder they must
 * lead to; one test body runs for every row. A mistake is recognised by its action and by a text
 * being present, so the wording of the errors can change freely.
 */
#include "shell/program_arguments.h"

#include <gtest/gtest.h>

namespace kalvoro {
namespace {

using Action = ProgramArguments::Action;

struct ArgumentsCase {
  const char* name;
  std::vector<std::string> args;
  Action action;
  // Stays nullopt for the wrong command lines, even where a valid folder was read before the
  // mistake.
  std::optional<std::string> folder;
};

class ProgramArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ProgramArgumentsTest, ReadsTheActionAndTheFolder) {
  const ProgramArguments read = ReadProgramArguments(GetParam().args);
  EXPECT_EQ(read.action, GetParam().action);
  EXPECT_EQ(read.folder, GetParam().folder);
  // Holds in both directions: a wrong command line must explain itself, and a good one must leave
  // the error empty.
  EXPECT_EQ(read.error.empty(), GetParam().action != Action::kWrong) << read.error;
}

// The last argument names each test after its row, so the names must be unique and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, ProgramArgumentsTest,
    ::testing::Values(ArgumentsCase{"none", {}, Action::kRun, std::nullopt},
                      ArgumentsCase{"folder", {"--folder", "/data/enc"}, Action::kRun, "/data/enc"},
                      ArgumentsCase{"folder_with_equals", {"--folder=папка с пробелом"}, Action::kRun, "папка с пробелом"},
                      ArgumentsCase{"help", {"--help"}, Action::kHelp, std::nullopt},
                      ArgumentsCase{"short_help", {"-h"}, Action::kHelp, std::nullopt},
                      ArgumentsCase{"version", {"--version"}, Action::kVersion, std::nullopt},
                      ArgumentsCase{"version_after_folder", {"--folder", "/a", "--version"}, Action::kVersion, std::nullopt},
                      ArgumentsCase{"folder_without_value", {"--folder"}, Action::kWrong, std::nullopt},
                      ArgumentsCase{"empty_folder", {"--folder="}, Action::kWrong, std::nullopt},
                      ArgumentsCase{"two_folders", {"--folder", "/a", "--folder", "/b"}, Action::kWrong, std::nullopt},
                      ArgumentsCase{"bare_path", {"/data/enc"}, Action::kWrong, std::nullopt},
                      ArgumentsCase{"qt_option", {"-platform", "offscreen"}, Action::kWrong, std::nullopt}),
    [](const ::testing::TestParamInfo<ArgumentsCase>& info) { return std::string(info.param.name); });

TEST(ProgramUsage, NamesEveryOption) {
  for (const char* option : {"--folder", "--help", "--version"})
    EXPECT_NE(ProgramUsage().find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace kalvoro
