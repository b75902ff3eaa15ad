// The full-text build's progress: on a terminal one line that each batch
// rewrites, ended by a completed build and, once, by End for a build stopped
// partway; elsewhere plain lines at the start and at every tenth; nothing
// when quiet.
#include "cli/index_build.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kalvoro::cli {
namespace {

// What the progress writes while `use` drives it.
std::string Written(ProgressStyle style, const std::function<void(IndexProgressLine&)>& use) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&buffer, &size);
  if (!out) return "open_memstream failed";
  IndexProgressLine line(out, style);
  use(line);
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

struct LineCase {
  const char* name;
  ProgressStyle style;
  std::vector<std::pair<int64_t, int64_t>> shown;
  int ends;  // End calls after the figures
  std::string text;
};

class IndexProgressLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(IndexProgressLineTest, WritesItsStyle) {
  const LineCase& c = GetParam();
  EXPECT_EQ(Written(c.style,
                    [&](IndexProgressLine& line) {
                      for (const auto& [done, total] : c.shown) line.Show(done, total);
                      for (int i = 0; i < c.ends; ++i) line.End();
                    }),
            c.text);
}

constexpr auto kRedrawn = ProgressStyle::kRedrawn;
constexpr auto kLines = ProgressStyle::kLines;

INSTANTIATE_TEST_SUITE_P(
    Builds, IndexProgressLineTest,
    ::testing::Values(
        LineCase{"Completed", kRedrawn, {{0, 4}, {2, 4}, {4, 4}, {4, 4}}, 1,
                 "\rindexed 0 of 4 articles\rindexed 2 of 4 articles\rindexed 4 of 4 articles\n"},
        LineCase{"StoppedPartway", kRedrawn, {{0, 4}, {2, 4}}, 2,
                 "\rindexed 0 of 4 articles\rindexed 2 of 4 articles\n"},
        LineCase{"StoppedBeforeTheFirstBatch", kRedrawn, {{0, 4}}, 1, "\rindexed 0 of 4 articles\n"},
        LineCase{"EmptyStore", kRedrawn, {{0, 0}, {0, 0}}, 1, "\rindexed 0 of 0 articles\n"},
        LineCase{"NotBegun", kRedrawn, {}, 1, ""},
        LineCase{"Running", kRedrawn, {{0, 4}, {2, 4}}, 0, "\rindexed 0 of 4 articles\rindexed 2 of 4 articles"},
        LineCase{"LinesCompleted", kLines, {{0, 4}, {2, 4}, {4, 4}, {4, 4}}, 1,
                 "indexed 0 of 4 articles\nindexed 2 of 4 articles\nindexed 4 of 4 articles\n"},
        LineCase{"LinesStoppedPartway", kLines, {{0, 40}, {1, 40}, {2, 40}}, 2, "indexed 0 of 40 articles\n"},
        LineCase{"LinesEmptyStore", kLines, {{0, 0}, {0, 0}}, 1, "indexed 0 of 0 articles\n"},
        LineCase{"Quiet", ProgressStyle::kNone, {{0, 4}, {2, 4}, {4, 4}}, 1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A long build on a log: a line at the start and at each tenth, none redrawn.
TEST(IndexProgressLinesTest, LongBuildWritesALineAtEveryTenth) {
  const std::string text = Written(kLines, [](IndexProgressLine& line) {
    for (int64_t done = 0; done <= 50000; done += 100) line.Show(done, 50000);
  });
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(std::ranges::count(text, '\n'), 11) << text;
  EXPECT_TRUE(text.starts_with("indexed 0 of 50000 articles\nindexed 5000 of 50000 articles\n")) << text;
  EXPECT_TRUE(text.ends_with("indexed 50000 of 50000 articles\n")) << text;
}

}  // namespace
}  // namespace kalvoro::cli
