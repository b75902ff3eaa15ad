/*
 * Runs ProcessRepeats on small sources and compares the written files byte for byte in most cases,
 * along with the counts. The fixture writes the source, picks the fixed output names and, on
 * request, passes a path for the repeats.
 */
#include "vqpack/repeats.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "text/cp1251_literal.h"
#include "vqpack/pack_error.h"
#include "vqpack/test_files.h"

namespace vqpack {
namespace {

using namespace kalvoro::literals;
using testing::ReadFile;

class RepeatsTest : public ::testing::Test {
 protected:
  RepeatsResult Run(const std::string& source, RepeatMode mode, PackOptions o = {}, bool with_repeats_file = false) {
    return ProcessRepeats(dir_.Write("source.txt", source), dir_.Path("out.txt"),
                          with_repeats_file ? dir_.Path("rep.txt") : "", mode, o);
  }
  testing::ScratchDir dir_;
  // Bb and BB differ only in case and are not neighbours in the source, so they meet only after
  // sorting and only when case is ignored.
  const std::string abc_ = "Bb  2\r\naa  1\r\nBB  3\r\n";
};

TEST_F(RepeatsTest, DeleteKeepsTheFirstOfEachRun) {
  const RepeatsResult r = Run(abc_, RepeatMode::kDelete);
  EXPECT_EQ(r.read, 3);
  EXPECT_EQ(r.removed_or_joined, 1);
  // Equal headwords keep their source order, which is why Bb with 2 is the one that stays.
  EXPECT_EQ(ReadFile(dir_.Path("out.txt")), "aa  1\r\nBb  2\r\n");
}

TEST_F(RepeatsTest, DeleteWithAFileMovesWholeRunsThere) {
  const RepeatsResult r = Run(abc_, RepeatMode::kDelete, {}, true);
  EXPECT_EQ(r.removed_or_joined, 1);
  EXPECT_EQ(ReadFile(dir_.Path("out.txt")), "aa  1\r\n");
  EXPECT_EQ(ReadFile(dir_.Path("rep.txt")), "Bb  2\r\nBB  3\r\n");
}

TEST_F(RepeatsTest, JoinPutsARunUnderItsLastHeadword) {
  // The run is Bb, BB, bb, bB in source order, so bB names the joined line. The empty translation
  // of bb leaves no double separator.
  const RepeatsResult r = Run(abc_ + "bb___\r\nbB  4\r\n", RepeatMode::kJoin);
  EXPECT_EQ(r.read, 5);
  EXPECT_EQ(r.removed_or_joined, 3);
  EXPECT_EQ(ReadFile(dir_.Path("out.txt")), "aa  1\r\nbB  2<br><br>3<br><br>4\r\n");
}

TEST_F(RepeatsTest, RespectingCaseNothingRepeats) {
  PackOptions o;
  o.ignore_case = false;
  const RepeatsResult r = Run(abc_, RepeatMode::kDelete, o);
  EXPECT_EQ(r.removed_or_joined, 0);
  // Only the size is compared, which leaves the order of Bb and BB open.
  EXPECT_EQ(ReadFile(dir_.Path("out.txt")).size(), abc_.size());
}

TEST_F(RepeatsTest, LowerCaseMakesOneRunAndWritesTheMappedHeadword) {
  PackOptions o;
  // The headwords are mapped before they are compared, so they form one run although case is
  // respected.
  o.lower_case = true;
  o.ignore_case = false;
  Run("Word  1\nword  2\n", RepeatMode::kJoin, o);
  EXPECT_EQ(ReadFile(dir_.Path("out.txt")), "word  1<br><br>2\r\n");
}

TEST_F(RepeatsTest, HyphenatedWordsAreDifferentAndOutputIsSortedInTheLineGrammar) {
  // The third space in "zz   lead" belongs to the translation and comes out again after the
  // two-space separator.
  const RepeatsResult r = Run("recover = b\nre-cover___a\n\xE0\xE1  c\nzz   lead\n", RepeatMode::kDelete);
  EXPECT_EQ(r.removed_or_joined, 0);
  // Russian order puts Cyrillic first; every line is rebuilt with two spaces.
  EXPECT_EQ(ReadFile(dir_.Path("out.txt")), "\xE0\xE1  c\r\nre-cover  a\r\nrecover  b\r\nzz   lead\r\n");
}

TEST_F(RepeatsTest, ConvertsHeadwordsAndTranslations) {
  PackOptions o;
  o.ecp1 = 65001;
  o.ecp2 = 65001;
  Run("\xC4\xE0  \xC4\xE0\n", RepeatMode::kDelete, o);
  EXPECT_EQ(ReadFile(dir_.Path("out.txt")), "\xD0\x94\xD0\xB0  \xD0\x94\xD0\xB0\r\n");
}

TEST_F(RepeatsTest, ASourceWithoutEntriesGivesEmptyFiles) {
  for (RepeatMode mode : {RepeatMode::kDelete, RepeatMode::kJoin}) {
    // The repeats path is passed in join mode too, where it has no effect.
    const RepeatsResult r = Run("\r\n  \r\n", mode, {}, true);
    EXPECT_EQ(r.read, 0);
    EXPECT_EQ(r.removed_or_joined, 0);
    EXPECT_EQ(ReadFile(dir_.Path("out.txt")), "");
  }
}

TEST_F(RepeatsTest, AWrongLineLeavesTheOutputFilesEmpty) {
  try {
    Run("a  1\nbad\n", RepeatMode::kDelete, {}, true);
    FAIL();
  } catch (const PackFailure& failure) {
    EXPECT_EQ(failure.what(), "wrong format " + dir_.Path("source.txt") + ", line = 2\n");
  }
  EXPECT_EQ(ReadFile(dir_.Path("out.txt")), "");
  // ReadFile gives an empty string for a missing file as well, so existence needs its own check.
  EXPECT_TRUE(std::filesystem::exists(dir_.Path("rep.txt")));
  EXPECT_EQ(ReadFile(dir_.Path("rep.txt")), "");
}

}  // namespace
}  // namespace vqpack
