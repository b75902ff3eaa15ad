/*
 * Packs small sources into a scratch folder and takes the written file apart again. The checks
 * rely on one layout: header, compressed headwords, compressed abbreviations if there are some, a
 * table of block offsets, the blocks, and a four-byte checksum. The helpers find each part from
 * the sizes in the header, so a wrong size there shows up as a failed decompression or a wrong
 * offset. The fixture keeps the word count that Pack returned next to the bytes.
 */
#include "vqpack/pack.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "vqpack/pack_error.h"
#include "vqpack/vq_test_support.h"
#include "vqpack/zlib_stream.h"

namespace vqpack {
namespace {

using testing::HeaderOf;
using testing::ReadFile;
using testing::U32At;

// A failed decompression is recorded with EXPECT, so the test goes on with whatever `out` holds.
std::string Inflate(const std::string& file, size_t at, uint32_t zsize, uint32_t size) {
  std::string out;
  EXPECT_EQ(Decompress(std::string_view(file).substr(at, zsize), size, out), InflateResult::kOk);
  return out;
}

// The translation data of every block, in order.
std::vector<std::string> Blocks(const std::string& file) {
  const VqHeader h = HeaderOf(file);
  // The abbreviation section moves the table only when it has content.
  const size_t table = kVqHeaderSize + h.words_zsize + (h.abbr_size ? h.abbr_zsize : 0);
  std::vector<std::string> blocks;
  for (uint32_t b = 0; b < h.block_count; ++b) {
    // The table holds four-byte offsets counted from the start of the file. At each offset stand
    // the plain size, then the compressed size, and the data follows the block head.
    const uint32_t at = U32At(file, table + 4 * b);
    blocks.push_back(Inflate(file, at + kBlockHeadSize, U32At(file, at + 4), U32At(file, at)));
  }
  return blocks;
}

std::string Headwords(const std::string& file) {
  const VqHeader h = HeaderOf(file);
  return Inflate(file, kVqHeaderSize, h.words_zsize, h.words_size);
}

class PackTest : public ::testing::Test {
 protected:
  // Packs `source_text` with `options`; returns the file's bytes.
  std::string PackText(const std::string& source_text, PackOptions options = {}, unsigned threads = 2) {
    // Every call overwrites the same source and output files, so a test that packs twice must
    // compare the returned bytes.
    const auto source = dir_.Write("source.txt", source_text);
    words_ = Pack(source, dir_.Path("out.vq"), options, threads);
    return ReadFile(dir_.Path("out.vq"));
  }

  testing::ScratchDir dir_;
  uint32_t words_ = 0;
};

TEST_F(PackTest, ADefaultRunWritesTheDefaultHeaderAndNoAbbreviations) {
  // The blank line adds no word, and sorting brings the translations along: b, a, c with 2, 1, 3
  // is stored as a, b, c with 1, 2, 3.
  const std::string file = PackText("b  2\r\na  1\r\n\r\nc  3\r\n");
  const VqHeader h = HeaderOf(file);
  EXPECT_EQ(words_, 3u);
  EXPECT_EQ(h.version, 5);
  EXPECT_EQ(h.words, 3u);
  EXPECT_EQ(h.flags, 6u);
  EXPECT_EQ(h.cp1, 1251u);
  EXPECT_EQ(h.cp2, 1251u);
  EXPECT_EQ(h.lcid, 25u);
  EXPECT_EQ(h.bc, 100u);
  EXPECT_EQ(h.abbr_count, 0u);
  EXPECT_EQ(h.abbr_size, 0u);
  EXPECT_EQ(h.abbr_zsize, 0u);
  EXPECT_EQ(h.block_count, 1u);
  EXPECT_EQ(Headwords(file), std::string("a\0b\0c\0", 6));
  // The block table follows the headword section directly, the block the table.
  const size_t table = kVqHeaderSize + h.words_zsize;
  // One block means a table of one four-byte entry, so the block begins at table + 4.
  EXPECT_EQ(U32At(file, table), table + 4);
  EXPECT_EQ(Blocks(file), std::vector<std::string>{std::string("1\0" "2\0" "3\0", 6)});
}

TEST_F(PackTest, BlocksHoldBcEntriesAndTheLastTheRest) {
  for (bool sorted : {true, false}) {
    PackOptions o;
    o.sort = sorted;
    // With the default bc of 100, 250 entries give blocks of 100, 100 and 50. 200 entries must
    // give exactly two blocks, with no empty third one.
    for (int count : {250, 200}) {
      const auto blocks = Blocks(PackText(testing::NumberedSource(count), o));
      ASSERT_EQ(blocks.size(), count == 250 ? 3u : 2u);
      for (size_t b = 0; b < blocks.size(); ++b) {
        // Each translation ends in one NUL byte, so counting NULs counts entries.
        const auto strings = std::count(blocks[b].begin(), blocks[b].end(), '\0');
        EXPECT_EQ(strings, b == 2 ? 50 : 100) << count << " sorted " << sorted;
      }
    }
  }
}

TEST_F(PackTest, UnsortedPackingKeepsSourceOrderAndSetsItsFlags) {
  PackOptions o;
  o.sort = false;
  o.no_auto_format = true;
  const std::string file = PackText("b  2\na  1\n", o);
  // Against the default 6, the bit of value 2 is gone and the bit of value 8 is new, while 4
  // stays.
  EXPECT_EQ(HeaderOf(file).flags, 12u);
  EXPECT_EQ(Headwords(file), std::string("b\0a\0", 4));
}

TEST_F(PackTest, AbbreviationsFollowTheHeadwordSection) {
  PackOptions o;
  // The lines cover a byte-order mark, a blank line, a byte to delete and a "___" separator, which
  // is stored as two spaces. The expected section is 12 + 11 + 11 = 34 bytes, counting the mark
  // and each closing NUL.
  o.abbreviation_path = dir_.Write("abbr.txt", "\xEF\xBB\xBFm.  male\r\n\r\nf-.  female\r\nn.___neuter\r\n");
  o.deletion_byte = '-';
  const std::string file = PackText("w  m. word\n", o);
  const VqHeader h = HeaderOf(file);
  EXPECT_EQ(h.flags, 7u);
  EXPECT_EQ(h.abbr_count, 3u);
  // The byte-order mark stays in the first abbreviation; the deletion byte is applied.
  EXPECT_EQ(Inflate(file, kVqHeaderSize + h.words_zsize, h.abbr_zsize, h.abbr_size),
            std::string("\xEF\xBB\xBFm.  male\0f.  female\0n.  neuter\0", 34));
  EXPECT_EQ(U32At(file, kVqHeaderSize + h.words_zsize + h.abbr_zsize), kVqHeaderSize + h.words_zsize + h.abbr_zsize + 4);
}

TEST_F(PackTest, AnEmptyAbbreviationFileGivesNoSection) {
  PackOptions o;
  o.abbreviation_path = dir_.Write("abbr.txt", "\r\n");
  const VqHeader h = HeaderOf(PackText("w  x\n", o));
  // The flag follows the option, not the content: 7 is the default 6 plus 1 even though no
  // abbreviation was found.
  EXPECT_EQ(h.flags, 7u);
  EXPECT_EQ(h.abbr_count, 0u);
  EXPECT_EQ(h.abbr_size, 0u);
  EXPECT_EQ(h.abbr_zsize, 0u);
}

TEST_F(PackTest, StoresHeadwordsAndTranslationsInTheOutputCodePages) {
  PackOptions o;
  o.ecp1 = 65001;
  o.ecp2 = 866;
  o.sort = false;
  // Both halves are the same two Cyrillic letters in code page 1251. The headword grows to four
  // bytes in UTF-8, while the translation stays at two bytes with other values in 866.
  const std::string file = PackText("\xC4\xE0  \xC4\xE0\n", o);
  EXPECT_EQ(HeaderOf(file).cp1, 65001u);
  EXPECT_EQ(HeaderOf(file).cp2, 866u);
  EXPECT_EQ(Headwords(file), std::string("\xD0\x94\xD0\xB0\0", 5));
  EXPECT_EQ(Blocks(file), std::vector<std::string>{std::string("\x84\xA0\0", 3)});
}

TEST_F(PackTest, AnEmptyTranslationIsJustItsNulByte) {
  // The separator ends the line, so the entry is valid and has nothing behind it.
  EXPECT_EQ(Blocks(PackText("w___\n")), std::vector<std::string>{std::string(1, '\0')});
}

TEST_F(PackTest, TheLastFourBytesAreTheChecksumOfAllBefore) {
  std::string file = PackText(testing::NumberedSource(120));
  const size_t body = file.size() - 4;
  EXPECT_EQ(U32At(file, body), FileChecksum(0, file.data(), body));
  // Flipping a single bit must change the checksum wherever it happens, from the first byte to the
  // last one covered.
  for (size_t at : {size_t{0}, size_t{20}, body / 2, body - 1}) {
    std::string changed = file;
    changed[at] = static_cast<char>(changed[at] ^ 0x40);
    EXPECT_NE(U32At(changed, body), FileChecksum(0, changed.data(), body)) << at;
  }
}

TEST_F(PackTest, TheFileIsTheSameWhateverTheThreadCount) {
  const std::string source = testing::NumberedSource(1000);
  for (bool sorted : {true, false}) {
    PackOptions o;
    o.sort = sorted;
    // Small blocks make many pieces of work: 1000 entries at 7 each give 143 blocks, the last with
    // 6, so threads have plenty of chances to finish out of order.
    o.bc = 7;
    o.ecp2 = 65001;
    o.upper_case = true;
    const std::string one = PackText(source, o, 1);
    EXPECT_EQ(PackText(source, o, 3), one);
    EXPECT_EQ(PackText(source, o, 8), one);
  }
}

TEST_F(PackTest, AnEmptySourceGivesAnEmptyLexicon) {
  // A byte-order mark and lines of white space hold no entries, and this is still a valid source.
  const std::string file = PackText("\xEF\xBB\xBF\r\n   \r\n");
  const VqHeader h = HeaderOf(file);
  EXPECT_EQ(h.words, 0u);
  EXPECT_EQ(h.block_count, 0u);
  EXPECT_EQ(Headwords(file), "");
}

// One failing run and the message it must give. `named_file` is only a name; the test puts the
// scratch folder in front of it, because the message carries the full path.
struct FailureCase {
  std::string name;
  std::string source;
  std::string abbreviations;  // empty: no abbreviation file
  std::string destination;    // file name in the scratch folder
  std::string prefix, named_file, suffix;  // the message: prefix, path of the named file, suffix
  PackError error;
};

TEST_F(PackTest, FailuresNameTheirFileAndLine) {
  const FailureCase cases[] = {
      {"bad source line", "a  1\n\nbad line\n", "", "out.vq", "wrong format ", "source.txt", ", line = 3\n",
       PACK_ERR_FORMAT},
      {"line count after a mark", "\xEF\xBB\xBF" "bad\n", "", "out.vq", "wrong format ", "source.txt",
       ", line = 1\n", PACK_ERR_FORMAT},
      {"bad abbreviation", "a  1\n", "x  y\nnothing\n", "out.vq", "wrong format ", "abbr.txt", ", line = 2\n",
       PACK_ERR_FORMAT},
      {"destination folder missing", "a  1\n", "", "no/out.vq", "error: can't open ", "no/out.vq", "\n",
       PACK_ERR_OPEN},
  };
  for (const FailureCase& c : cases) {
    PackOptions o;
    if (!c.abbreviations.empty()) o.abbreviation_path = dir_.Write("abbr.txt", c.abbreviations);
    const auto source = dir_.Write("source.txt", c.source);
    try {
      Pack(source, dir_.Path(c.destination), o, 2);
      // Reached only when Pack did not throw; the loop then still tries the remaining cases.
      ADD_FAILURE() << c.name;
    } catch (const PackFailure& failure) {
      EXPECT_EQ(failure.error(), c.error) << c.name;
      EXPECT_EQ(failure.what(), c.prefix + dir_.Path(c.named_file) + c.suffix) << c.name;
    }
    // Nothing is created before all input has been read.
    EXPECT_FALSE(std::filesystem::exists(dir_.Path("out.vq"))) << c.name;
  }
}

}  // namespace
}  // namespace vqpack
