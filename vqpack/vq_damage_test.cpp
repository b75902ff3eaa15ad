// Damaged and hostile .vq files: every one ends in the wrong-format message of the part that is
// broken, never in a crash or a read past the data (the suite also runs under AddressSanitizer).
#include <gtest/gtest.h>

#include <functional>

#include "vqpack/info.h"
#include "vqpack/pack.h"
#include "vqpack/pack_error.h"
#include "vqpack/unpack.h"
#include "vqpack/vq_test_support.h"

namespace vqpack {
namespace {

using testing::PutU32;
using testing::U32At;

constexpr long long kNoLine = -1;   // the message names no entry

// One way to spoil a good file, with the outcome expected from each of the two readers, Unpack and
// ReadInfo.
struct Damage {
  std::string name;
  std::function<void(std::string& file)> apply;
  long long unpack_line;  // the entry the unpacking fails at, or kNoLine
  bool info_fails;
};

// Offsets in the test file: 250 entries, bc 100, with two abbreviations.
struct Layout {
  // All are absolute byte positions in the undamaged file; `block` holds the table's own entries,
  // each pointing at a block head.
  size_t words_stream = 0, abbr_stream = 0, table = 0;
  uint32_t block[3] = {};
};

// Sections follow each other without gaps, so each start is the previous start plus that section's
// compressed size. 250 entries at 100 per block give three blocks, starting at entries 0, 100 and
// 200.
Layout LayoutOf(const std::string& file) {
  Layout l;
  const VqHeader h = testing::HeaderOf(file);
  l.words_stream = kVqHeaderSize;
  l.abbr_stream = l.words_stream + h.words_zsize;
  l.table = l.abbr_stream + h.abbr_zsize;
  for (int b = 0; b < 3; ++b) l.block[b] = U32At(file, l.table + 4 * b);
  return l;
}

// The fixed offsets used with set32 are header fields of the 50-byte layout: 2 words, 6
// words_size, 10 words_zsize, 14 bc, 18 block_count, 22 abbr_count. At a block head, offset 0 is
// the inflated size and offset 4 the compressed size.
std::vector<Damage> Damages(const Layout& l) {
  // The min keeps a cut from ever lengthening the file.
  auto truncate = [](size_t n) { return [n](std::string& f) { f.resize(std::min(n, f.size())); }; };
  auto set32 = [](size_t at, uint32_t v) { return [at, v](std::string& f) { PutU32(f, at, v); }; };
  // XOR with a nonzero value changes the byte whatever it held.
  auto flip = [](size_t at) { return [at](std::string& f) { f[at] = static_cast<char>(f[at] ^ 0x55); }; };
  // The expected entry follows from how Unpack walks the blocks. With bc 150, entries 0 to 149 are
  // sought in block 0, which holds 100 strings, so entry 100 finds no terminator. With block 1's
  // table entry pointing at block 2, its 50 strings serve entries 100 to 149 and entry 150 fails.
  // With a block count of 2 the first entry without a block is 200. Damage to the header,
  // headwords, abbreviations or table stops the job before any entry is reached, so no line is
  // named.
  return {
      {"empty file", truncate(0), kNoLine, true},
      {"one byte", truncate(1), kNoLine, true},
      {"header cut short", truncate(49), kNoLine, true},
      {"version 6", [](std::string& f) { f[0] = 6; }, kNoLine, true},
      {"version -1", [](std::string& f) { f[0] = f[1] = '\xFF'; }, kNoLine, true},
      {"cut inside the headwords", truncate(l.words_stream + 5), kNoLine, true},
      {"headword stream longer than the file", set32(10, 0x7FFFFFF0), kNoLine, true},
      {"headword size beyond what deflate makes", set32(6, 0xFFFFFFFF), kNoLine, false},
      {"headword size too small", set32(6, 3), kNoLine, false},
      {"more words than headwords", set32(2, 251), kNoLine, false},
      {"four billion words", set32(2, 0xFFFFFFFF), kNoLine, false},
      {"headword stream corrupted", flip(l.words_stream + 4), kNoLine, false},
      {"more abbreviations than records", set32(22, 3), kNoLine, false},
      {"abbreviation stream corrupted", flip(l.abbr_stream + 3), kNoLine, false},
      {"block count beyond the file", set32(18, 0x40000000), kNoLine, true},
      {"block count too small", set32(18, 2), 200, false},
      {"bc of zero", set32(14, 0), 0, false},
      {"bc larger than the blocks hold", set32(14, 150), 100, false},
      {"table entry beyond the end", set32(l.table + 4, 0xFFFFFF00), 100, true},
      {"table entry pointing at a shorter block", set32(l.table + 4, l.block[2]), 150, false},
      {"block size lies low", set32(l.block[1], 10), 100, false},
      {"block size lies high", set32(l.block[1], 0xFFFFFFFF), 100, false},
      {"block stream longer than the file", set32(l.block[2] + 4, 0x7FFFFFFF), 200, false},
      {"block stream corrupted", flip(l.block[1] + kBlockHeadSize + 6), 100, false},
      {"cut inside the last block", [l](std::string& f) { f.resize(l.block[2] + 12); }, 200, false},
      {"cut inside the table", truncate(l.table + 6), kNoLine, true},
  };
}

// Entries count from 0: damage in the second block gives ", line = 100", and a bc of zero gives ",
// line = 0".
std::string Expected(const std::string& path, long long line) {
  return line == kNoLine ? "wrong format " + path + "\n" : "wrong format " + path + ", line = " + std::to_string(line) + "\n";
}

TEST(VqDamageTest, EveryDamageEndsInTheWrongFormatMessageOfItsPart) {
  testing::ScratchDir dir;
  PackOptions o;
  o.abbreviation_path = dir.Write("abbr.txt", "m.  male\nf.  female\n");
  Pack(dir.Write("source.txt", testing::NumberedSource(250)), dir.Path("good.vq"), o, 2);
  const std::string good = testing::ReadFile(dir.Path("good.vq"));
  const Layout layout = LayoutOf(good);

  // Each case starts from a fresh copy of the good file, so damages don't add up, and failures are
  // recorded without ending the loop.
  for (const Damage& d : Damages(layout)) {
    std::string file = good;
    d.apply(file);
    const auto path = dir.Write("damaged.vq", file);
    try {
      Unpack(path, dir.Path("out.txt"), dir.Path("abbr-out.txt"));
      ADD_FAILURE() << d.name << ": unpacking should fail";
    } catch (const PackFailure& failure) {
      EXPECT_EQ(failure.error(), PACK_ERR_FORMAT) << d.name;
      EXPECT_EQ(failure.what(), Expected(path, d.unpack_line)) << d.name;
    }
    // ReadInfo is tried on the same file whatever Unpack did. The flag is checked both on return
    // and on a throw, so a mismatch in either direction is reported.
    try {
      ReadInfo(path);
      EXPECT_FALSE(d.info_fails) << d.name << ": -info should fail";
    } catch (const PackFailure& failure) {
      EXPECT_TRUE(d.info_fails) << d.name << ": " << failure.what();
      // ReadInfo's message names no entry even where Unpack's does: for the table entry beyond the
      // end, Unpack reports 100 and ReadInfo only the path.
      EXPECT_EQ(failure.what(), Expected(path, kNoLine)) << d.name;
    }
  }
}

}  // namespace
}  // namespace vqpack
