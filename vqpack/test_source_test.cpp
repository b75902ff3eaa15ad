/*
 * Checks the result and the exact printed text for a source with errors, one with void lines only,
 * and a missing file.
 */
#include "vqpack/test_source.h"

#include <gtest/gtest.h>

#include "vqpack/test_files.h"

namespace vqpack {
namespace {

TEST(TestSourceTest, ReportsWarningsAndErrorsInLineOrderWhenThereAreErrors) {
  testing::ScratchDir dir;
  // The first line is void once the mark is skipped, " x " is too short, and the last line counts
  // without a newline.
  const SourceTestResult r = TestSource(dir.Write("s.txt", "\xEF\xBB\xBF\r\nbad\r\nw  x\r\n x \r\nalso bad"));
  EXPECT_EQ(r.error, PACK_ERR_FORMAT);
  EXPECT_EQ(r.lines, 5);
  EXPECT_EQ(r.errors, 2);
  EXPECT_EQ(FormatSourceTest(r),
            "warning: void line, line = 1\nerror: wrong format, line = 2\nwarning: void line, line = 4\n"
            "error: wrong format, line = 5\n\n\ntotal lines: 5\ntotal errors: 2");
}

TEST(TestSourceTest, VoidLinesAloneShowOnlyTheTotals) {
  testing::ScratchDir dir;
  const SourceTestResult r = TestSource(dir.Write("s.txt", "\n  \nw  x\n"));
  EXPECT_EQ(r.error, PACK_ERR_OK);
  EXPECT_EQ(FormatSourceTest(r), "\ntotal lines: 3\ntotal errors: 0");
}

TEST(TestSourceTest, AMissingFileReportsZeroLines) {
  testing::ScratchDir dir;
  const SourceTestResult r = TestSource(dir.Path("none.txt"));
  EXPECT_EQ(r.error, PACK_ERR_OPEN);
  // The three newlines are the message's own, the one after the report and the one opening the
  // totals.
  EXPECT_EQ(FormatSourceTest(r), "error: can't open " + dir.Path("none.txt") + "\n\n\ntotal lines: 0\ntotal errors: 0");
}

}  // namespace
}  // namespace vqpack
