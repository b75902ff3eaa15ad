/*
 * Feeds typed queries to ReadSearchQuery and compares the FTS5 text, the error and the marked
 * stems with what is expected. One WordStems object serves all the queries of a test.
 */
#include "search/query_reader.h"

#include <gtest/gtest.h>

#include "search/word_stems.h"

namespace kalvoro::search {
namespace {

TEST(QueryReaderTest, ReadsTheQueryLanguage) {
  // The inner parentheses hold one group of alternatives, the outer ones the whole wanted part.
  // "NEAR(храм)", "AND" and "^храм:x" come out quoted, so FTS5 takes them as text.
  const std::vector<std::pair<std::string_view, std::string_view>> cases = {
      {"храм", R"q((("храм")))q"},
      {"красный  храм", R"q((("красный") AND ("храм")))q"},
      {"\"белый храм\"", R"q((("белый храм")))q"},
      {"колок*", R"q((("колок" *)))q"},
      {"храм -церковь", R"q((("храм")) NOT "церковь")q"},
      {"храм OR церковь камень", R"q((("храм" OR "церковь") AND ("камень")))q"},
      // Lenient reading of what is no query syntax.
      {"\"белый храм", R"q((("белый храм")))q"},
      {"храм - OR", R"q((("храм")))q"},
      {"OR храм", R"q((("храм")))q"},
      {"NEAR(храм) AND ^храм:x", R"q((("NEAR(храм)") AND ("AND") AND ("^храм:x")))q"},
      {"храм ...", R"q((("храм")))q"},
  };
  WordStems stems;
  for (const auto& [text, match] : cases) {
    const ReadQuery query = ReadSearchQuery(text, stems);
    EXPECT_EQ(query.error, "") << text;
    EXPECT_EQ(query.match, match) << text;
  }
}

TEST(QueryReaderTest, AQueryWithoutWantedWordsIsAMessage) {
  WordStems stems;
  for (std::string_view text : {"", "  ", "-", "\"", "...", "-храм", "OR", "*"})
    EXPECT_FALSE(ReadSearchQuery(text, stems).error.empty()) << text;
}

TEST(QueryReaderTest, MarksTheStemsOfWantedWords) {
  WordStems stems;
  const ReadQuery query = ReadSearchQuery("колоколами звон* -храм", stems);
  // The variants are left empty here and operator== compares them too, so the test also demands
  // that "колоколами" brings no other stems. The excluded "храм" must not be marked.
  const std::vector<MarkedStem> expected = {{stems.StemOf("колокол"), false}, {stems.StemOf("звон"), true}};
  EXPECT_EQ(query.marked, expected);
  EXPECT_FALSE(query.plain);
  EXPECT_TRUE(ReadSearchQuery("белый \"храм\"", stems).plain);
}

}  // namespace
}  // namespace kalvoro::search
