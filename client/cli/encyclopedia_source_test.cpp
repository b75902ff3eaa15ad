/*
 * Checks the two parsers on strings held in memory, so no source folder is needed. One test reads
 * a good article, one goes through bad articles and looks for the telling part of each message,
 * and one covers good and bad picture lists.
 */
#include "cli/encyclopedia_source.h"

#include <gtest/gtest.h>

#include "store/article_fields.h"
#include "text/cp1251_literal.h"
#include "text/error.h"

namespace kalvoro::cli {
namespace {

using namespace literals;

// VER, REDIRECT and PREFIX_TYPE are left out to show their fallbacks, while STATUS is given as 0
// to show that a value wins over its fallback of 2.
TEST(EncyclopediaSourceTest, ReadsHeaderAndTextOfAnArticle) {
  const Record record = ParseArticleSource(
      "ID: 12\nTITLE: Пример статьи\nTIME: 2024-05-01 12:30\nSTATUS: 0\n\nПервая строка.\n\nТретья *строка*.\n",
      "x.txt");
  EXPECT_EQ(record[kArticleId], "12");
  EXPECT_EQ(record[kArticleTitle], "ПРИМЕР СТАТЬИ"_cp);
  EXPECT_EQ(record[kArticleTime], "2024-05-01 12:30");
  EXPECT_EQ(record[kArticleStatus], "0");
  EXPECT_EQ(record[kArticleVer], "1");
  EXPECT_EQ(record[kArticleRedirect], "0");
  EXPECT_EQ(record[kArticlePrefixType], "0");
  // The empty line inside the text survives as a doubled CR LF, and the source's final line break
  // leaves nothing behind.
  EXPECT_EQ(record[kArticleText], std::string("Первая строка.\r\n\r\nТретья *строка*."_cp));
}

TEST(EncyclopediaSourceTest, RefusesBadArticleFiles) {
  struct Case {
    const char* source;
    const char* message_part;
  };
  const Case cases[] = {
      {"TITLE: А\nTIME: 2024-05-01 12:30\n\nтекст", "ID missing"},
      {"ID: 1\nTITLE: А\nTIME: 2024-05-01\n\nтекст", "TIME"},
      {"ID: 12abc\nTITLE: А\nTIME: 2024-05-01 12:30\n\n", "ID is not a whole number"},
      {"ID: 1\nID: 2\nTITLE: А\nTIME: 2024-05-01 12:30\n\n", "given twice"},
      {"ID: 1\nCOLOUR: red\n\n", "unknown header field"},
      {"ID 1\n\n", "x.txt:1: header line without ':'"},
      {"ID: 1\nTITLE: 中文\nTIME: 2024-05-01 12:30\n\n", "x.txt:2:"},
  };
  // Errors with a known line are matched with their "x.txt:N:" prefix in two cases, which pins
  // down counting from 1.
  for (const auto& c : cases) {
    try {
      ParseArticleSource(c.source, "x.txt");
      ADD_FAILURE() << "accepted: " << c.source;
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos) << error.what();
    }
  }
}

TEST(EncyclopediaSourceTest, ReadsThePictureList) {
  const auto pictures = ParsePictureList(
      "# comment\n\n5 | abc | 2024-01-02 03:04 | Храм | храм, село | both\n6|abc|2024-01-02 03:04|Река||none\n",
      "pictures.txt");
  // Stops the test here on a wrong count, because the checks below index both entries.
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0].record, (Record{"5", "abc", std::string("Храм"_cp), std::string("храм, село"_cp),
                                        "2024-01-02 03:04", ""}));
  EXPECT_TRUE(pictures[0].full_file);
  EXPECT_FALSE(pictures[1].reduced_file);
  // In turn: a seventh part, an ID of 0, a folder with a path in it, an unknown FILES word and a
  // repeated ID.
  for (const char* bad : {"5 | abc | 2024-01-02 03:04 | Храм | | both | x", "0 | abc | 2024-01-02 03:04 | a | | both",
                          "5 | ../x | 2024-01-02 03:04 | a | | both", "5 | abc | 2024-01-02 03:04 | a | | some",
                          "5 | abc | 2024-01-02 03:04 | a | | both\n5 | abc | 2024-01-02 03:04 | b | | both"})
    EXPECT_THROW(ParsePictureList(bad, "p"), Error) << bad;
}

}  // namespace
}  // namespace kalvoro::cli
