/*
 * Round-trip tests for Unpack: small sources are packed into a scratch directory, unpacked, and
 * compared with the expected text byte for byte. Since Pack writes only the current format,
 * versions 2 and 3 are laid out by hand in OldFile. The last tests check the error code and exact
 * message of a refused version and of paths that can't be opened.
 */
#include "vqpack/unpack.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "vqpack/info.h"
#include "vqpack/pack_error.h"
#include "vqpack/vq_test_support.h"
#include "vqpack/zlib_stream.h"

namespace vqpack {
namespace {

using testing::ReadFile;

class UnpackTest : public ::testing::Test {
 protected:
  // Every call writes the same source.txt and lexicon.vq, so a second call within a test replaces
  // the file the first one returned.
  std::string PackText(const std::string& text, PackOptions options = {}) {
    Pack(dir_.Write("source.txt", text), dir_.Path("lexicon.vq"), options, 2);
    return dir_.Path("lexicon.vq");
  }
  testing::ScratchDir dir_;
};

TEST_F(UnpackTest, GivesOneSourceLinePerEntryInIndexOrder) {
  // The byte order mark and the blank line yield no entry, which leaves five. " = " and "___"
  // separate like two spaces do, while the extra third space after d survives the round trip.
  const auto vq = PackText("\xEF\xBB\xBF" "c  3\r\nb = 2\nA___1\n   \nd   4\ne___\n");
  EXPECT_EQ(Unpack(vq, dir_.Path("out.txt"), ""), 5u);
  // Every separator comes back as two spaces; an empty translation leaves the two spaces at the end.
  EXPECT_EQ(ReadFile(dir_.Path("out.txt")), "A  1\r\nb  2\r\nc  3\r\nd   4\r\ne  \r\n");
}

TEST_F(UnpackTest, KeepsSourceOrderOfAnUnsortedFileAndCodePagesAsStored) {
  PackOptions o;
  o.sort = false;
  o.ecp1 = 65001;
  // DF and C0 are the Cyrillic capitals Ya and A in Windows-1251; their UTF-8 forms are D0 AF and
  // D0 90. Unpack copies the stored UTF-8 bytes without converting them back, and Ya stays ahead
  // of A because sorting is off.
  const auto vq = PackText("\xDF  z\n\xC0  a\n", o);
  Unpack(vq, dir_.Path("out.txt"), "");
  EXPECT_EQ(ReadFile(dir_.Path("out.txt")), "\xD0\xAF  z\r\n\xD0\x90  a\r\n");
}

TEST_F(UnpackTest, WritesAbbreviationsOnlyWhenAskedAndPresent) {
  PackOptions o;
  o.abbreviation_path = dir_.Write("abbr.txt", "m. = male\nf.  female\n");
  const auto vq = PackText("w  m. word\n", o);
  Unpack(vq, dir_.Path("out.txt"), dir_.Path("abbr-out.txt"));
  EXPECT_EQ(ReadFile(dir_.Path("abbr-out.txt")), "m.  male\r\nf.  female\r\n");

  // Without abbreviations abbr_size is 0, so Unpack never gets as far as creating the output,
  // although a path is given.
  const auto plain = PackText("w  word\n");
  Unpack(plain, dir_.Path("out.txt"), dir_.Path("none.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("none.txt")));
}

TEST_F(UnpackTest, ManyBlocksComeBackWhole) {
  PackOptions o;
  // 1000 entries at 3 per block make 334 blocks, the last holding a single entry. Sorting is off
  // because w10 would otherwise come before w2 and the output would no longer equal the source.
  o.bc = 3;
  o.sort = false;
  const std::string source = testing::NumberedSource(1000);
  Unpack(PackText(source, o), dir_.Path("out.txt"), "");
  EXPECT_EQ(ReadFile(dir_.Path("out.txt")), source);
}

// A file of an older version, laid out by hand: two entries in one block.
std::string OldFile(int16_t version) {
  std::string words_stream, block_stream;
  Compress(std::string("a\0b\0", 4), words_stream);
  // The literal is split because "\02" would be read as one octal escape. The explicit length
  // keeps the embedded 00 bytes.
  Compress(std::string("1\0" "2\0", 4), block_stream);
  const size_t header = *HeaderLength(version);
  std::string file(header, '\0');
  file[0] = static_cast<char>(version);
  // With no abbreviation section the block table directly follows the headword stream.
  const uint32_t table = static_cast<uint32_t>(header + words_stream.size());
  if (version == 2) {
    // Version 2 has no bc: the block count of 1 comes straight after the headword sizes, and the
    // fields start at offset 4.
    const uint32_t fields[] = {2, 4, static_cast<uint32_t>(words_stream.size()), 1, 0, 0, 0, 2};
    for (size_t i = 0; i < 8; ++i) testing::PutU32(file, 4 + 4 * i, fields[i]);
  } else {
    // Version 3 starts its fields at offset 2 and stores bc, here 100, ahead of the block count.
    const uint32_t fields[] = {2, 4, static_cast<uint32_t>(words_stream.size()), 100, 1, 0, 0, 0, 2};
    for (size_t i = 0; i < 9; ++i) testing::PutU32(file, 2 + 4 * i, fields[i]);
  }
  file += words_stream;
  file += std::string(4, '\0');
  // The only table entry is the absolute position of the block head, which begins right after the
  // 4-byte table.
  testing::PutU32(file, table, table + 4);
  std::string head(8, '\0');
  testing::PutU32(head, 0, 4);
  testing::PutU32(head, 4, static_cast<uint32_t>(block_stream.size()));
  return file + head + block_stream;
}

TEST_F(UnpackTest, ReadsVersionsTwoAndThree) {
  for (int16_t version : {2, 3}) {
    const auto vq = dir_.Write("old.vq", OldFile(version));
    EXPECT_EQ(Unpack(vq, dir_.Path("out.txt"), ""), 2u);
    EXPECT_EQ(ReadFile(dir_.Path("out.txt")), "a  1\r\nb  2\r\n") << version;
    const VqInfo info = ReadInfo(vq);
    EXPECT_EQ(info.header.cp1, 1251u);
    EXPECT_EQ(info.header.cp2, 1251u);
    EXPECT_EQ(info.header.lcid, 25u);
    EXPECT_EQ(info.header.bc, 100u);
    EXPECT_EQ(info.stats.max_tbi_size, 4u);
  }
}

TEST_F(UnpackTest, RefusesOtherVersionsAndCreatesTheDestinationFirst) {
  std::string file = ReadFile(PackText("a  1\n"));
  // Byte 0 is the low byte of the version. HeaderLength has no length for 6, so the VqFile
  // constructor throws.
  file[0] = 6;
  const auto vq = dir_.Write("v6.vq", file);
  try {
    Unpack(vq, dir_.Path("out.txt"), "");
    FAIL();
  } catch (const PackFailure& failure) {
    EXPECT_EQ(failure.error(), PACK_ERR_FORMAT);
    EXPECT_EQ(failure.what(), "wrong format " + vq + "\n");
  }
  EXPECT_EQ(ReadFile(dir_.Path("out.txt")), "");
}

TEST_F(UnpackTest, OpenFailuresNameTheirPath) {
  const auto vq = PackText("a  1\n");
  // The first case fails on the source. The second has a good source and fails on a destination
  // inside a directory that isn't there, hence the choice of path in the expected message.
  const std::pair<std::string, std::string> cases[] = {{dir_.Path("missing.vq"), dir_.Path("out.txt")},
                                                       {vq, dir_.Path("no/out.txt")}};
  for (const auto& [from, to] : cases) {
    try {
      Unpack(from, to, "");
      ADD_FAILURE() << from;
    } catch (const PackFailure& failure) {
      EXPECT_EQ(failure.error(), PACK_ERR_OPEN);
      EXPECT_EQ(failure.what(), "error: can't open " + (from == vq ? to : from) + "\n");
    }
  }
}

}  // namespace
}  // namespace vqpack
