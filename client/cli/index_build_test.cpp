// The full-text build's progress line: each batch rewrites it, a completed
// build ends it, and so does End, once, for a build stopped partway.
#include "cli/index_build.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace kalvoro::cli {
namespace {

struct LineCase {
  const char* name;
  std::vector<std::pair<int64_t, int64_t>> shown;
  int ends;  // End calls after the figures
  std::string text;
};

class IndexProgressLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(IndexProgressLineTest, EndsItsLineOnce) {
  const LineCase& c = GetParam();
  char* buffer = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&buffer, &size);
  ASSERT_NE(out, nullptr);
  IndexProgressLine line(out);
  for (const auto& [done, total] : c.shown) line.Show(done, total);
  for (int i = 0; i < c.ends; ++i) line.End();
  std::fclose(out);
  EXPECT_EQ(std::string(buffer, size), c.text);
  std::free(buffer);
}

INSTANTIATE_TEST_SUITE_P(
    Builds, IndexProgressLineTest,
    ::testing::Values(
        LineCase{"Completed", {{0, 4}, {2, 4}, {4, 4}, {4, 4}}, 1,
                 "\rindexed 0 of 4 articles\rindexed 2 of 4 articles\rindexed 4 of 4 articles\n"},
        LineCase{"StoppedPartway", {{0, 4}, {2, 4}}, 2, "\rindexed 0 of 4 articles\rindexed 2 of 4 articles\n"},
        LineCase{"StoppedBeforeTheFirstBatch", {{0, 4}}, 1, "\rindexed 0 of 4 articles\n"},
        LineCase{"EmptyStore", {{0, 0}, {0, 0}}, 1, "\rindexed 0 of 0 articles\n"},
        LineCase{"NotBegun", {}, 1, ""},
        LineCase{"Running", {{0, 4}, {2, 4}}, 0, "\rindexed 0 of 4 articles\rindexed 2 of 4 articles"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalvoro::cli
