// The corpus replay run over small corpora of the probe entry point: every way an input can end
// fails the run and names its file; a folder without inputs fails too.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "export/run_and_wait.h"

namespace fs = std::filesystem;

namespace {

struct ReplayCase {
  const char* name;
  std::vector<std::string> inputs;  // Written as the files a_0, a_1, ... of the corpus.
  bool succeeds;
  std::string output;  // Expected in the output; "{last}" stands for the last input's path.
  bool needs_sanitizer = false;
};

void PrintTo(const ReplayCase& replay, std::ostream* out) { *out << replay.name; }

class CorpusReplayTest : public ::testing::TestWithParam<ReplayCase> {
 protected:
  // The replay's temporary files go below the test's folder, as a failing run leaves them behind.
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("kalvoro-replay-test-" + std::to_string(::getpid()));
    corpus_ = folder_ / "corpus";
    fs::remove_all(folder_);
    fs::create_directories(corpus_);
    fs::create_directories(folder_ / "temporary");
    const char* temporary = std::getenv("TMPDIR");
    if (temporary) saved_temporary_ = temporary;
    setenv("TMPDIR", (folder_ / "temporary").c_str(), 1);
  }
  void TearDown() override {
    if (saved_temporary_)
      setenv("TMPDIR", saved_temporary_->c_str(), 1);
    else
      unsetenv("TMPDIR");
    fs::remove_all(folder_);
  }

  fs::path folder_;
  fs::path corpus_;
  std::optional<std::string> saved_temporary_;
};

bool Sanitized() {
#ifdef __SANITIZE_ADDRESS__
  return true;
#else
  return false;
#endif
}

TEST_P(CorpusReplayTest, EndsAsItsInputs) {
  const ReplayCase& replay = GetParam();
  if (replay.needs_sanitizer && !Sanitized()) GTEST_SKIP() << "a read past the input is seen only by ASan";
  std::string last;
  for (size_t i = 0; i < replay.inputs.size(); ++i) {
    last = (corpus_ / ("a_" + std::to_string(i))).string();
    std::ofstream(last, std::ios::binary) << replay.inputs[i];
  }
  const auto result = kalvoro::RunAndWait(PROBE_FOLDER "/", {"fuzz_probe_replay", corpus_.string()});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->succeeded, replay.succeeds) << result->output;
  std::string expected = replay.output;
  if (const size_t at = expected.find("{last}"); at != std::string::npos) expected.replace(at, 6, last);
  EXPECT_NE(result->output.find(expected), std::string::npos) << result->output;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CorpusReplayTest,
    ::testing::Values(ReplayCase{"Passing", {"", "text"}, true, "2 inputs from"},
                      ReplayCase{"Empty", {}, false, "no inputs in"},
                      ReplayCase{"Abort", {"text", "abort"}, false, "failing input: {last}\n"},
                      ReplayCase{"Trap", {"text", "trap"}, false, "failing input: {last}\n"},
                      ReplayCase{"Fault", {"text", "null"}, false, "failing input: {last}\n"},
                      ReplayCase{"Exception", {"text", "throw"}, false, "failing input: {last}: exception: probe"},
                      ReplayCase{"ReadPastInput", {"text", "overread"}, false, "failing input: {last}\n", true}),
    [](const ::testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.name); });

}  // namespace
