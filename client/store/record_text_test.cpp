/*
 * Checks that article and picture records read from lists of field texts give the right typed
 * values, and that each field's text form and its comparison with a text agree. The lists are
 * positional: a text's place decides which field it fills, and a list may stop early. Texts that
 * cannot be read must throw.
 */
#include "store/record_text.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "store/article_fields.h"
#include "text/cp1251_literal.h"
#include "text/error.h"

namespace kalvoro {
namespace {

using namespace literals;

TEST(RecordTextTest, FieldTextsReadAsTypedValuesAndBack) {
  const std::vector<std::string> article = {" $1F", "7", "1", std::string("ЁЖ"_cp), "2020-01-01 00:00", "", "2", "", "text"};
  const Article value = ArticleFromFieldTexts(article);
  EXPECT_EQ(value.id, 31);
  EXPECT_EQ(value.version, 7);
  EXPECT_TRUE(value.redirect);
  EXPECT_EQ(value.prefix_type, 2);
  EXPECT_EQ(value.status, "");
  // Field 0 is left out because its text is a padded hexadecimal form; only its value, 1 * 16 + 15
  // = 31, is checked.
  for (int field = 1; field < kArticleFieldCount; ++field)
    EXPECT_EQ(ArticleFieldText(value, field), article[static_cast<size_t>(field)]) << field;
  // A field left off the end is missing.
  EXPECT_EQ(ArticleFromFieldTexts({"5"}).prefix_type, std::nullopt);
}

TEST(RecordTextTest, DownloadFlagsReadInEveryFormAndNothingElse) {
  struct Case {
    std::string text;
    std::optional<bool> loaded;
  };
  const Case cases[] = {{"True", true}, {"t", true}, {"1", true}, {"yes", true}, {"False", false},
                        {"F", false},   {"0", false}, {"NO", false}, {"", std::nullopt}};
  for (const Case& c : cases) {
    const Picture picture = PictureFromFieldTexts({"3", "abc", "x", "", "2001-01-01 00:00", c.text});
    EXPECT_EQ(picture.loaded, c.loaded) << c.text;
    // Presence is tested before the value, so a missing flag must give an empty text rather than
    // "False".
    EXPECT_EQ(PictureFieldText(picture, kPictureLoaded), c.loaded ? (*c.loaded ? "True" : "False") : "") << c.text;
  }
  // The server's records carry no flag.
  EXPECT_EQ(PictureFromFieldTexts({"3", "abc", "x", "", "2001-01-01 00:00"}).loaded, std::nullopt);
}

TEST(RecordTextTest, TextsThatDoNotReadAreRefusedWithError) {
  // The bad text stands last in each list, so fields.back() names it on failure. The third list
  // puts "one" seventh, where the prefix type is read.
  const std::vector<std::vector<std::string>> articles = {{"12abc"}, {"1", "x"}, {"1", "1", "0", "T", "", "", "one"}};
  for (const auto& fields : articles) EXPECT_THROW(ArticleFromFieldTexts(fields), Error) << fields.back();
  EXPECT_THROW(PictureFromFieldTexts({"1", "abc", "", "", "", "maybe"}), Error);
  // 99999999999 fits in 64 bits but not in 32, so a picture's ID has a narrower range than an
  // article's.
  EXPECT_THROW(PictureFromFieldTexts({"99999999999"}), Error);
}

// A field is its text form and nothing else: not a text one longer or
// shorter, not another number, not the empty text of a missing value.
TEST(RecordTextTest, AFieldIsExactlyItsText) {
  const std::vector<Article> articles = {
      {INT64_MIN, 0, false, std::string("Ё"_cp), "2020-01-01 00:00", "A", 0, "x", "t"},
      {INT64_MAX, 12, true, "", "", "", std::nullopt, "", ""},
  };
  for (const Article& article : articles)
    for (int field = 0; field < kArticleFieldCount; ++field) {
      const std::string text = ArticleFieldText(article, field);
      EXPECT_TRUE(ArticleFieldIs(article, field, text)) << field;
      EXPECT_FALSE(ArticleFieldIs(article, field, text + "0")) << field;
      // An empty text is itself the right answer for "", and substr(1) would throw on it.
      if (!text.empty()) {
        // For INT64_MIN this drops the minus sign and leaves 9223372036854775808, one past
        // INT64_MAX.
        EXPECT_FALSE(ArticleFieldIs(article, field, text.substr(1))) << field;
        EXPECT_FALSE(ArticleFieldIs(article, field, "")) << field;
      }
    }
  const Picture picture = PictureFromFieldTexts({"40", "abc", "t", "k", "2020-01-01 00:00", "True"});
  for (const Picture& value : {picture, Picture{}})
    for (int field = 0; field < kPictureFieldCount; ++field) {
      const std::string text = PictureFieldText(value, field);
      EXPECT_TRUE(PictureFieldIs(value, field, text)) << field;
      EXPECT_FALSE(PictureFieldIs(value, field, text + "0")) << field;
      if (!text.empty()) {
        EXPECT_FALSE(PictureFieldIs(value, field, "")) << field;
      }
    }
}

}  // namespace
}  // namespace kalvoro
