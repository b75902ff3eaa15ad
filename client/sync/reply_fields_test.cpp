#include "sync/reply_fields.h"

#include <gtest/gtest.h>

namespace kalvoro {
namespace {

struct SplitCase {
  const char* reply;
  size_t fields;
  std::vector<ReplyRecord> records;
};

class SplitRecordsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitRecordsTest, FillsRecordsInOrder) {
  EXPECT_EQ(SplitRecords(GetParam().reply, GetParam().fields), GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, SplitRecordsTest,
    ::testing::Values(
        SplitCase{"", 3, {}},
        SplitCase{"no end mark", 3, {}},
        SplitCase{"a$$$b$$$c$$$d$$$e$$$f$$$", 3, {{"a", "b", "c"}, {"d", "e", "f"}}},
        // An incomplete last record has empty missing fields; text after the last mark is ignored.
        SplitCase{"a$$$b$$$c$$$d$$$tail", 3, {{"a", "b", "c"}, {"d", "", ""}}},
        // Field 4 keeps its first 16 characters.
        SplitCase{"0$$$1$$$2$$$3$$$2008-01-15 12:34:56$$$", 5, {{"0", "1", "2", "3", "2008-01-15 12:34"}}},
        // Line breaks and a single "$" belong to a field; marks back to back make an empty field.
        SplitCase{"line\r\nbreak$$$$$$x$ y$$$", 3, {{"line\r\nbreak", "", "x$ y"}}},
        SplitCase{"$$$$$$$$$", 2, {{"", ""}, {"", ""}}},
        // A run of n "$" ends n / 3 fields; the n % 3 left over end the field before the run.
        SplitCase{"10$$$$20$$$$$$$$", 3, {{"10$", "20$$", ""}}},
        SplitCase{"$$$$$$", 2, {{"", ""}}}, SplitCase{"$$$$", 1, {{"$"}}},
        SplitCase{"a$$$$$$$$$$b$$$c$$", 3, {{"a$", "", ""}, {"b", "", ""}}}));

TEST(SplitRecords, TwentyFieldsMakeThreeArticleRecords) {
  std::string reply;
  for (int i = 0; i < 20; ++i) reply += std::to_string(i) + "$$$";
  const std::vector<ReplyRecord> records = SplitRecords(reply, 9);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2], (ReplyRecord{"18", "19", "", "", "", "", "", "", ""}));
}

struct AppendCase {
  const char* value;
  const char* read_back;
};

class AppendFieldTest : public ::testing::TestWithParam<AppendCase> {};

// Beside empty fields, where the runs of "$" are longest.
TEST_P(AppendFieldTest, IsReadBackBesideEmptyFields) {
  const std::string read_back = GetParam().read_back;
  std::string reply;
  for (const std::string_view value : {std::string_view(GetParam().value), std::string_view(), std::string_view(GetParam().value)})
    AppendField(reply, value);
  AppendField(reply, "");
  AppendField(reply, GetParam().value);
  AppendField(reply, "");
  EXPECT_EQ(SplitRecords(reply, 3), (std::vector<ReplyRecord>{{read_back, "", read_back}, {"", read_back, ""}})) << reply;
}

INSTANTIATE_TEST_SUITE_P(
    Values, AppendFieldTest,
    ::testing::Values(AppendCase{"10$", "10$"}, AppendCase{"20$$", "20$$"}, AppendCase{"", ""},
                      AppendCase{"a $ b", "a $ b"}, AppendCase{"line\r\n$$", "line\r\n$$"},
                      // What the reader could not give back whole gets a space.
                      AppendCase{"$", " $"}, AppendCase{"$$ 5", " $$ 5"}, AppendCase{"a$$$b", "a$ $$b"},
                      AppendCase{"x$$$$", "x$ $ $$"}, AppendCase{"$$$", " $ $$"}));

struct WordsCase {
  const char* reply;
  std::vector<std::string> words;
};

class SplitInfoWordsTest : public ::testing::TestWithParam<WordsCase> {};

TEST_P(SplitInfoWordsTest, SplitsAtRunsOfDollars) { EXPECT_EQ(SplitInfoWords(GetParam().reply), GetParam().words); }

INSTANTIATE_TEST_SUITE_P(
    Replies, SplitInfoWordsTest,
    ::testing::Values(WordsCase{"2008-01-15 12:34$$$5$$$7$$$", {"2008-01-15 12:34", "5", "7"}},
                      WordsCase{"2008-01-15 12:34$5$7", {"2008-01-15 12:34", "5", "7"}},
                      WordsCase{"$$a$$$$$b", {"a", "b"}}, WordsCase{"", {}}, WordsCase{"$$$", {}}));

}  // namespace
}  // namespace kalvoro
