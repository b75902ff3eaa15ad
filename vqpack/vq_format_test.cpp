/*
 * Pins the on-disk format with literal bytes and offsets, so that a change made alike to encoder
 * and decoder still shows up. Covers the checksum, the current header layout, and the shorter
 * headers of versions 2 and 3.
 */
#include "vqpack/vq_format.h"

#include <gtest/gtest.h>

#include "vqpack/vq_test_support.h"

namespace vqpack {
namespace {

TEST(VqFormatTest, FileChecksumStartsBothSumsAtZero) {
  // The low half is 97 + 98 + 99 = 294 = 0x126; the high half adds the running sums, 97 + 195 +
  // 294 = 586 = 0x24A. Ordinary Adler-32, starting from 1, would give 0x024D0127.
  EXPECT_EQ(FileChecksum(0, "abc", 3), 0x024A0126u);
  EXPECT_EQ(FileChecksum(FileChecksum(0, "a", 1), "bc", 2), 0x024A0126u);
  EXPECT_EQ(FileChecksum(0, "", 0), 0u);
}

TEST(VqFormatTest, HeaderIsLittleEndianAtItsOffsets) {
  VqHeader h;
  h.words = 0x01020304;
  h.words_size = 5;
  h.words_zsize = 6;
  h.bc = 7;
  h.block_count = 8;
  h.abbr_count = 9;
  h.abbr_size = 10;
  h.abbr_zsize = 11;
  h.flags = 12;
  h.cp1 = 65001;
  h.cp2 = 866;
  h.lcid = 1049;
  const auto bytes = EncodeHeader(h);
  const std::string s(bytes.begin(), bytes.end());
  // Version 5, then words with its lowest byte first; the explicit length keeps the 00 byte.
  EXPECT_EQ(s.substr(0, 6), std::string("\x05\x00\x04\x03\x02\x01", 6));
  const size_t offsets[] = {6, 10, 14, 18, 22, 26, 30, 34, 38, 42, 46};
  const uint32_t values[] = {5, 6, 7, 8, 9, 10, 11, 12, 65001, 866, 1049};
  for (size_t i = 0; i < std::size(offsets); ++i) EXPECT_EQ(testing::U32At(s, offsets[i]), values[i]);
  const VqHeader back = DecodeHeader(bytes.data());
  EXPECT_EQ(back.words, h.words);
  EXPECT_EQ(back.lcid, 1049u);
}

TEST(VqFormatTest, OlderHeadersGetDefaultsForWhatTheyLack) {
  std::string v3(38, '\0');
  // Exactly as long as a version 3 header, which ends after flags at 34, so cp1, cp2 and lcid can
  // come only from the defaults.
  v3[0] = 3;
  testing::PutU32(v3, 2, 42);
  testing::PutU32(v3, 14, 50);
  testing::PutU32(v3, 34, 6);
  const VqHeader h3 = DecodeHeader(reinterpret_cast<const uint8_t*>(v3.data()));
  EXPECT_EQ(h3.words, 42u);
  EXPECT_EQ(h3.bc, 50u);
  EXPECT_EQ(h3.flags, 6u);
  EXPECT_EQ(h3.cp1, 1251u);
  EXPECT_EQ(h3.cp2, 1251u);
  EXPECT_EQ(h3.lcid, 25u);

  std::string v2(36, '\0');
  v2[0] = 2;
  // Each value differs, so a field read from a neighbouring offset is noticed. The fourth is
  // block_count, as bc isn't stored.
  const uint32_t fields[] = {1, 2, 3, 4, 5, 6, 7, 8};  // words ... flags, from offset 4
  for (size_t i = 0; i < 8; ++i) testing::PutU32(v2, 4 + 4 * i, fields[i]);
  const VqHeader h2 = DecodeHeader(reinterpret_cast<const uint8_t*>(v2.data()));
  EXPECT_EQ(h2.words, 1u);
  EXPECT_EQ(h2.words_zsize, 3u);
  EXPECT_EQ(h2.block_count, 4u);
  EXPECT_EQ(h2.abbr_zsize, 7u);
  EXPECT_EQ(h2.flags, 8u);
  EXPECT_EQ(h2.bc, 100u);
  EXPECT_EQ(h2.lcid, 25u);

  EXPECT_EQ(HeaderLength(2), 36u);
  EXPECT_EQ(HeaderLength(3), 38u);
  EXPECT_EQ(HeaderLength(4), 50u);
  EXPECT_FALSE(HeaderLength(6).has_value());
  EXPECT_FALSE(HeaderLength(1).has_value());
}

}  // namespace
}  // namespace vqpack
