/*
 * Feeds small cp1251 page fragments to PictureReferences and compares the whole set of noted
 * paths. The fragments need not be valid HTML, as collecting looks only for the prefix and the
 * next double quote.
 */
#include "export/picture_references.h"

#include <gtest/gtest.h>

namespace kalvoro {
namespace {

TEST(PictureReferencesTest, NotesEveryPathBelowThePrefixOnce) {
  PictureReferences references("../Images/");
  references.Collect(
      "<a href=\"../Images/abc/a000001.jpg\" target=_BLANK><img src=\"../Images/abc/000001.jpg\" title=\"t\">"
      "<img src=\"../Images/abc/000001.jpg\"><img src=\"/abs/Images/abc/000002.jpg\">");
  references.Collect("<img src=\"../Images/xyz/000003.jpg\">");
  // The set is sorted, so "000001.jpg" comes before "a000001.jpg", and the picture shown twice
  // counts once.
  EXPECT_EQ(references.Paths(),
            (std::set<std::string>{"abc/000001.jpg", "abc/a000001.jpg", "xyz/000003.jpg"}));
}

TEST(PictureReferencesTest, IgnoresPathsThatCouldLeaveTheFolder) {
  PictureReferences references("../Images/");
  // The last path has no closing quote after it, which ends the collecting.
  references.Collect(
      "\"../Images/../DB/kalvoro.db\" \"../Images/a//b.jpg\" \"../Images/./b.jpg\" \"../Images/\" "
      "\"../Images/a\\b.jpg\" \"../Images/a.jpg?x\" ../Images/unclosed");
  EXPECT_TRUE(references.Paths().empty());
}

TEST(PictureReferencesTest, ConvertsCp1251NamesToUtf8) {
  PictureReferences references("../Images/");
  references.Collect("\"../Images/\xC0\xC1\xC2/000001.jpg\"");
  EXPECT_EQ(references.Paths(), (std::set<std::string>{"АБВ/000001.jpg"}));
}

}  // namespace
}  // namespace kalvoro
