/*
 * Runs ParseLine over a table of lines, one test for each row, and compares the kind and, for
 * entries, both halves.
 */
#include "vqpack/parse_line.h"

#include <gtest/gtest.h>

#include <string>

namespace vqpack {
namespace {

// A literal with its NUL bytes.
template <size_t N>
std::string Bytes(const char (&s)[N]) {
  // N counts the closing NUL of the literal, which is dropped here. Passing the length keeps the
  // inner NULs, where a plain C string would end.
  return std::string(s, N - 1);
}

struct LineCase {
  std::string line;
  LineKind kind;
  std::string headword;
  std::string translation;
  std::optional<char> deletion = std::nullopt;
};

class ParseLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ParseLineTest, SplitsAsTheGrammarSays) {
  const LineCase& c = GetParam();
  // ParseLine may move bytes and returns views into its buffer, so it gets a writable copy that
  // outlives the checks.
  std::string line = c.line;
  const ParsedLine parsed = ParseLine(line.data(), line.size(), c.deletion);
  ASSERT_EQ(parsed.kind, c.kind) << c.line;
  if (c.kind == LineKind::kEntry) {
    EXPECT_EQ(parsed.headword, c.headword);
    EXPECT_EQ(parsed.translation, c.translation);
  }
}

// White space at the ends goes first: "word  " becomes "word" and has no separator left, and "  x
// " keeps one character, too few for anything but void. The leftmost separator wins, so a third
// space belongs to the translation. A NUL cuts the line before all this, which leaves "w" void and
// "word" wrong.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseLineTest,
    ::testing::Values(
        LineCase{"word  translation\n", LineKind::kEntry, "word", "translation"},
        LineCase{"   word = translation   \r\n", LineKind::kEntry, "word", "translation"},
        LineCase{"word   translation", LineKind::kEntry, "word", " translation"},
        LineCase{"a b  c", LineKind::kEntry, "a b", "c"},
        LineCase{"word = = x", LineKind::kEntry, "word", "= x"},
        LineCase{"word  = x", LineKind::kEntry, "word", "= x"},
        LineCase{"word____x", LineKind::kEntry, "word", "_x"},
        LineCase{"word___", LineKind::kEntry, "word", ""},
        LineCase{"word___ x\ty", LineKind::kEntry, "word", " x\ty"},
        LineCase{"\xc4\xee\xec  \xe4\xee\xec\n", LineKind::kEntry, "\xc4\xee\xec", "\xe4\xee\xec"},
        LineCase{"___word", LineKind::kWrongFormat},
        LineCase{"word\ttranslation", LineKind::kWrongFormat},
        LineCase{"word  ", LineKind::kWrongFormat},
        LineCase{"word =", LineKind::kWrongFormat},
        LineCase{"word _ x", LineKind::kWrongFormat},
        LineCase{"", LineKind::kVoid},
        LineCase{"\r\n", LineKind::kVoid},
        LineCase{"     \t \n", LineKind::kVoid},
        LineCase{"  x  \n", LineKind::kVoid},
        LineCase{"a-b-c  x", LineKind::kEntry, "ab-c", "x", '-'},
        LineCase{"abc  x-y", LineKind::kEntry, "abc", "x-y", '-'},
        LineCase{Bytes("word  tr\0anslation"), LineKind::kEntry, "word", "tr"},
        LineCase{Bytes("w\0ord  x"), LineKind::kVoid},
        LineCase{Bytes("word\0  x"), LineKind::kWrongFormat}));

}  // namespace
}  // namespace vqpack
