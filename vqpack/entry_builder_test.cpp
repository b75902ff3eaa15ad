/*
 * Checks the headword, translation and key that EntryBuilder produces for case options, code page
 * pairs and unknown numbers. Most tests set a few fields of a default PackOptions, build one entry
 * and compare raw bytes, written as hex escapes where the code page matters.
 */
#include "vqpack/entry_builder.h"

#include <gtest/gtest.h>

#include "text/cp1251_literal.h"
#include "vqpack/pack_error.h"

namespace vqpack {
namespace {

using namespace kalvoro::literals;

std::string BuiltHeadword(PackOptions o, std::string_view headword) {
  EntryBuilder builder(o);
  // The result is returned as a copy, because the view may point into the builder, which ends with
  // this function.
  builder.Build(headword, "", true);
  return std::string(builder.headword());
}

TEST(EntryBuilderTest, KeepsBytesWhenNothingConverts) {
  EntryBuilder builder(PackOptions{});
  const std::string_view headword = "Слово"_cp;
  builder.Build(headword, "x", true);
  // Comparing addresses rather than text shows that the headword was passed through without a
  // copy.
  EXPECT_EQ(builder.headword().data(), headword.data());
  EXPECT_EQ(builder.key(), u"Слово");
}

TEST(EntryBuilderTest, MapsCaseWithUpperWinningOverLower) {
  PackOptions o;
  o.lower_case = true;
  EXPECT_EQ(BuiltHeadword(o, "ЁЛКА Word"_cp), std::string("ёлка word"_cp));
  // lower_case is still set here, so this covers both options together.
  o.upper_case = true;
  EXPECT_EQ(BuiltHeadword(o, "ёлка word"_cp), std::string("ЁЛКА WORD"_cp));
}

TEST(EntryBuilderTest, ConvertsBetweenCodePages) {
  struct Case {
    int cp;
    std::string bytes;  // "Да" in that code page
  };
  // 1251 is also the source code page, so its case covers the path where nothing is converted.
  const Case cases[] = {{65001, "\xD0\x94\xD0\xB0"}, {866, "\x84\xA0"}, {20866, "\xE4\xC1"}, {1251, "\xC4\xE0"}};
  for (const Case& c : cases) {
    PackOptions o;
    o.ecp1 = c.cp;
    o.ecp2 = c.cp;
    EntryBuilder builder(o);
    // C4 E0 is "Да" in 1251; with 866 as the target it must come out as 84 A0.
    builder.Build("\xC4\xE0", "\xC4\xE0", true);
    EXPECT_EQ(builder.headword(), c.bytes) << c.cp;
    EXPECT_EQ(builder.translation(), c.bytes) << c.cp;

    PackOptions back;  // and from that code page into 1251
    back.cp1 = back.cp2 = c.cp;
    back.ecp1 = back.ecp2 = 1251;
    EntryBuilder reverse(back);
    reverse.Build(c.bytes, c.bytes, true);
    EXPECT_EQ(reverse.headword(), "\xC4\xE0") << c.cp;
    // The key is UTF-16, so it is the same whichever code page the bytes came from.
    EXPECT_EQ(reverse.key(), u"Да") << c.cp;
  }
}

TEST(EntryBuilderTest, ACharacterTheTargetLacksBecomesAQuestionMark) {
  PackOptions o;
  o.cp2 = 65001;
  o.ecp2 = 1252;
  EntryBuilder builder(o);
  builder.Build("w", "\xE2\x82\xAC \xD0\x94", true);  // the euro sign exists in 1252, Д does not
  // The euro sign becomes the single byte 80, the space stays, and Д turns into the "?" set in the
  // CodePage constructor.
  EXPECT_EQ(builder.translation(), "\x80 ?");
}

TEST(EntryBuilderTest, LeavesTheTranslationAloneWhenAskedTo) {
  PackOptions o;
  o.ecp2 = 65001;
  EntryBuilder builder(o);
  // The code pages differ, so the recoder is active; the false argument alone keeps the bytes as
  // they are.
  builder.Build("w", "\xC4\xE0", false);
  EXPECT_EQ(builder.translation(), "\xC4\xE0");
}

TEST(EntryBuilderTest, UnknownCodePagesAndLocalesAreNamed) {
  struct Case {
    PackOptions options;
    std::string message;
  };
  // Each set has one bad field, so the message shows which value was refused. 1200 is a real code
  // page number, but it is a wide one and refused for its NUL bytes.
  PackOptions cp1, ecp2, wide, lcid;
  cp1.cp1 = 12345;
  ecp2.ecp2 = 99;
  wide.ecp1 = 1200;
  lcid.lcid = -7;
  for (const Case& c : {Case{cp1, "error: unknown codepage 12345\n"}, Case{ecp2, "error: unknown codepage 99\n"},
                        Case{wide, "error: unknown codepage 1200\n"}, Case{lcid, "error: unknown lcid -7\n"}}) {
    try {
      EntryBuilder builder(c.options);
      // Reached only when the constructor accepts the bad value, which must fail the test.
      ADD_FAILURE() << c.message;
    } catch (const PackFailure& failure) {
      EXPECT_EQ(failure.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace vqpack
