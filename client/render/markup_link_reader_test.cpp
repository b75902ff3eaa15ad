/*
 * Checks that the titles read from markup come back in upper case, sorted, without repeats and
 * without the article's own title.
 */
#include "render/markup_link_reader.h"

#include <gtest/gtest.h>

#include "text/cp1251_literal.h"

namespace kalvoro {
namespace {

using namespace literals;

std::string Cp(std::string_view text) { return std::string(text); }

TEST(MarkupLinkReaderTest, EachLinkedTitleOnceAsTheLinkLeads) {
  const std::string markup(
      "См. ((Купол=куполом)), ((Купол)), ((Ёлка)), ((Библия, 5=стих)), ((Храм#s2=часть)) и ((Храм)).\n"
      "Сноска[[о ((Колокол))]]; ((Река  Волга)), ((\"Кавычки\"))."_cp);
  // "Ёлка" is listed under Е, a double space shrinks to one, and "Храм#s2" drops out like "Храм".
  EXPECT_EQ(MarkupLinks().LinkedTitles("ХРАМ"_cp, markup),
            (std::vector<std::string>{Cp("БИБЛИЯ"_cp), Cp("ЕЛКА"_cp), Cp("КАВЫЧКИ"_cp), Cp("КОЛОКОЛ"_cp),
                                      Cp("КУПОЛ"_cp), Cp("РЕКА ВОЛГА"_cp)}));
  EXPECT_TRUE(MarkupLinks().LinkedTitles("ХРАМ"_cp, "Без ссылок."_cp).empty());
}

}  // namespace
}  // namespace kalvoro
