/*
 * Checks the info report at two levels. The InfoReportTest cases fill a VqInfo by hand and compare
 * the text, so they need no file. The ReadInfoTest cases pack a small source into a scratch
 * directory and read the result back, which ties the statistics to what Pack really writes.
 */
#include "vqpack/info.h"

#include <gtest/gtest.h>

#include "vqpack/pack.h"
#include "vqpack/pack_error.h"
#include "vqpack/vq_test_support.h"

namespace vqpack {
namespace {

TEST(InfoReportTest, PrintsEveryFieldInOrder) {
  VqInfo info;
  VqHeader& h = info.header;
  // Version, bc, cp2 and lcid are not set here, so the expected text also pins the header's
  // defaults: 5, 100, 1251 and 25.
  h.words = 250;
  h.words_size = 1000;
  h.words_zsize = 400;
  h.block_count = 3;
  h.abbr_count = 2;
  h.abbr_size = 30;
  h.abbr_zsize = 25;
  h.flags = 15;
  h.cp1 = 65001;
  info.crc = info.crc_r = 7;
  // Values go in declaration order, maximum before minimum, while the report prints the minimum
  // first.
  info.stats = {500, 250, 375, 90, 40, 65};
  EXPECT_EQ(FormatInfo(info),
            "CRC - valid\nversion = 5\nwords = 250\nbc = 100\nabbr = present\nsorted\ndont auto format\n"
            "cp1 = 65001\ncp2 = 1251\nlcid = 25\n\n\nflags = 0xf\nwords_size = 1000\nwords_zsize = 400\n"
            "abbr_size = 30\nabbr_zsize = 25\nblock_count = 3\nmin_tbi_size = 250\nmin_tbi_zsize = 40\n"
            "max_tbi_size = 500\nmax_tbi_zsize = 90\nmid_tbi_size = 375\nmid_tbi_zsize = 65\n");
}

TEST(InfoReportTest, ChecksumLineOnlyWithItsFlag) {
  VqInfo info;
  info.header.version = 3;
  info.header.flags = 0;
  info.crc = 0xABC;
  info.crc_r = 0x12;
  // The 26 characters are 12 and 10 for two full lines plus "bc ="; starting with the version
  // proves that the differing checksums stay silent without the flag.
  EXPECT_EQ(FormatInfo(info).substr(0, 26), "version = 3\nwords = 0\nbc =");
  info.header.flags = kFlagChecksum;
  EXPECT_EQ(FormatInfo(info).rfind("WRONG CRC!!! crc=abc, crc_r=12\nversion = 3\n", 0), 0u);
}

class ReadInfoTest : public ::testing::Test {
 protected:
  // Packs with default options on two threads; each call in a test writes the same two files
  // again.
  std::string PackText(const std::string& text) {
    Pack(dir_.Write("source.txt", text), dir_.Path("lexicon.vq"), PackOptions{}, 2);
    return dir_.Path("lexicon.vq");
  }
  testing::ScratchDir dir_;
};

TEST_F(ReadInfoTest, BlockStatisticsAreRangesOverTheBlockHeads) {
  std::string source;
  // 250 entries at the default 100 per block make blocks of 100, 100 and 50.
  for (int n = 100; n < 350; ++n) source += "w" + std::to_string(n) + "  t" + std::to_string(n) + "\n";
  const VqInfo info = ReadInfo(PackText(source));
  EXPECT_EQ(info.crc, info.crc_r);
  EXPECT_EQ(info.header.block_count, 3u);
  EXPECT_EQ(info.stats.max_tbi_size, 500u);  // 100 translations of 4 bytes and a NUL
  EXPECT_EQ(info.stats.min_tbi_size, 250u);  // the last block's 50
  EXPECT_EQ(info.stats.mid_tbi_size, 375u);
  EXPECT_LE(info.stats.min_tbi_zsize, info.stats.max_tbi_zsize);
  EXPECT_EQ(info.stats.mid_tbi_zsize,
            info.stats.min_tbi_zsize + (info.stats.max_tbi_zsize - info.stats.min_tbi_zsize) / 2);
}

// A lone empty line yields no entry, so no block ever updates the minima.
TEST_F(ReadInfoTest, WithoutBlocksMinimaAndMidValuesPrintAsMinusOne) {
  const std::string report = FormatInfo(ReadInfo(PackText("\n")));
  EXPECT_NE(report.find("block_count = 0\nmin_tbi_size = -1\nmin_tbi_zsize = -1\nmax_tbi_size = 0\n"
                        "max_tbi_zsize = 0\nmid_tbi_size = -1\nmid_tbi_zsize = -1\n"),
            std::string::npos)
      << report;
}

TEST_F(ReadInfoTest, AFlippedByteInABlockShowsAWrongChecksumAndTheFullReport) {
  const auto path = PackText(testing::NumberedSource(150));
  std::string file = testing::ReadFile(path);
  // Ten bytes from the end lies before the four checksum bytes, so the computed sum changes and
  // the stored one does not. ReadInfo reads only block heads and still finishes.
  file[file.size() - 10] = static_cast<char>(file[file.size() - 10] ^ 1);  // inside the last block's stream
  const VqInfo info = ReadInfo(dir_.Write("flipped.vq", file));
  EXPECT_NE(info.crc, info.crc_r);
  const std::string report = FormatInfo(info);
  EXPECT_EQ(report.rfind("WRONG CRC!!! crc=", 0), 0u);
  EXPECT_NE(report.find("block_count = 2\n"), std::string::npos);
}

TEST_F(ReadInfoTest, AMissingFileIsAnOpenFailure) {
  try {
    ReadInfo(dir_.Path("none.vq"));
    FAIL();
  } catch (const PackFailure& failure) {
    EXPECT_EQ(failure.what(), "error: can't open " + dir_.Path("none.vq") + "\n");
  }
}

}  // namespace
}  // namespace vqpack
