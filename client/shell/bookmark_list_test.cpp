/*
 * Checks the order, the uniqueness and the case-blind lookup of BookmarkList on short lists, with
 * Cyrillic titles given as cp1251 bytes.
 */
#include "shell/bookmark_list.h"

#include <gtest/gtest.h>

#include "text/cp1251_literal.h"

namespace kalvoro {
namespace {

using namespace literals;
using Titles = std::vector<std::string>;

std::string Cp(std::string_view text) { return std::string(text); }

TEST(Bookmarks, AddedInAnyOrderAreListedAlphabetically) {
  BookmarkList list;
  for (auto title : {"ЯБЛОКО"_cp, "АД"_cp, "ёЛКА"_cp, "Ель"_cp, "ЖУК"_cp, "ZEBRA"_cp, "apple"_cp})
    list.Add(Cp(title));
  // Plain byte order would put "ёЛКА" before "АД", as "ё" is 0xB8 and "А" is 0xC0.
  EXPECT_EQ(list.Titles(), (Titles{"apple", "ZEBRA", Cp("АД"_cp), Cp("Ель"_cp), Cp("ёЛКА"_cp), Cp("ЖУК"_cp),
                                   Cp("ЯБЛОКО"_cp)}));
}

TEST(Bookmarks, TitleEqualIgnoringCaseIsNotAddedTwice) {
  BookmarkList list;
  list.Add(Cp("СОДЕРЖАНИЕ"_cp));
  list.Add(Cp("Содержание"_cp));
  EXPECT_EQ(list.Titles(), (Titles{Cp("СОДЕРЖАНИЕ"_cp)}));
}

TEST(Bookmarks, ContainsAndRemoveIgnoreCase) {
  BookmarkList list;
  list.Assign({"B", "A", "C"});
  EXPECT_TRUE(list.Contains("b"));
  EXPECT_FALSE(list.Contains("D"));
  list.Remove("b");
  EXPECT_EQ(list.Titles(), (Titles{"A", "C"}));
  // Removing a title that is not there changes nothing.
  list.Remove("D");
  EXPECT_EQ(list.Titles(), (Titles{"A", "C"}));
}

TEST(Bookmarks, StoredListIsOrderedAndDeduplicated) {
  BookmarkList list;
  list.Assign({"b", "A", "B", "a"});
  // "B" and "a" arrive after their equals and are dropped, so "A" and "b" keep their spelling.
  EXPECT_EQ(list.Titles(), (Titles{"A", "b"}));
}

}  // namespace
}  // namespace kalvoro
