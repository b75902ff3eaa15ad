/*
 * Tests LineReader on small files written to a scratch directory, mostly through AllLines, which
 * reads a file to its end. They pin where lines end, when a byte-order mark is dropped, how the
 * buffer grows and how a failed open is reported.
 */
#include "vqpack/line_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "vqpack/pack_error.h"
#include "vqpack/test_files.h"

namespace vqpack {
namespace {

std::vector<std::string> AllLines(const std::string& path, bool skip_mark) {
  LineReader reader(path);
  if (skip_mark) reader.SkipByteOrderMark();
  std::vector<std::string> lines;
  char* line;
  size_t size;
  while (reader.ReadLine(line, size)) {
    // The bytes are copied because the next ReadLine may overwrite or move them.
    lines.emplace_back(line, size);
    EXPECT_EQ(reader.line_number(), static_cast<long long>(lines.size()));
  }
  return lines;
}

TEST(LineReaderTest, EndsLinesAtLfOnlyAndKeepsALastLineWithoutIt) {
  testing::ScratchDir dir;
  // CR stays in the line, alone or before LF, and an empty line comes back as its LF.
  const auto path = dir.Write("a.txt", "one\r\ntwo\rstill two\n\nlast");
  EXPECT_EQ(AllLines(path, true), (std::vector<std::string>{"one\r\n", "two\rstill two\n", "\n", "last"}));
}

TEST(LineReaderTest, SkipsOnlyACompleteByteOrderMark) {
  testing::ScratchDir dir;
  EXPECT_EQ(AllLines(dir.Write("bom.txt", "\xEF\xBB\xBFw  x\n"), true), std::vector<std::string>{"w  x\n"});
  EXPECT_EQ(AllLines(dir.Write("half.txt", "\xEF\xBBw  x\n"), true), std::vector<std::string>{"\xEF\xBBw  x\n"});
  EXPECT_EQ(AllLines(dir.Write("kept.txt", "\xEF\xBB\xBFw  x\n"), false),
            std::vector<std::string>{"\xEF\xBB\xBFw  x\n"});
  // With one byte in the file the search for a mark meets the end first; that byte must still come
  // back as a line.
  EXPECT_EQ(AllLines(dir.Write("tiny.txt", "\xEF"), true), std::vector<std::string>{"\xEF"});
}

TEST(LineReaderTest, ReadsLinesLongerThanItsBuffer) {
  testing::ScratchDir dir;
  const std::string long_line = "w  " + std::string(5000, 'x') + "\n";
  // At 3145732 bytes this line makes the 262144-byte buffer double four times, to 4194304. The
  // short line before it leaves a begin_ above zero, so moving the bytes is tested too, and the
  // line after it shows that nothing behind the long one is lost.
  const std::string huge_line = "h  " + std::string(3 << 20, 'y') + "\n";
  const auto lines = AllLines(dir.Write("long.txt", long_line + huge_line + "end  e\n"), true);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], long_line);
  EXPECT_EQ(lines[1], huge_line);
  EXPECT_EQ(lines[2], "end  e\n");
}

TEST(LineReaderTest, AMissingFileIsTheOpenFailureNamingIt) {
  try {
    LineReader reader("no/such/file.txt");
    FAIL();
  } catch (const PackFailure& failure) {
    EXPECT_EQ(failure.error(), PACK_ERR_OPEN);
    EXPECT_STREQ(failure.what(), "error: can't open no/such/file.txt\n");
  }
}

}  // namespace
}  // namespace vqpack
