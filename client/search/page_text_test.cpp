#include "search/page_text.h"

#include <gtest/gtest.h>

namespace kalvoro::search {
namespace {

// What the reader sees stays (as words), markup syntax and link targets go.
TEST(PageTextTest, KeepsWhatTheReaderSees) {
  const std::vector<std::pair<std::string_view, std::string_view>> cases = {
      {"см. ((ЦЕРКОВЬ=храм))", "см. храм\n"},
      {"((Москва))", "Москва\n"},
      {"== Заголовок ==", "== Заголовок ==\n"},
      {"* пункт\n# второй", "* пункт\n# второй\n"},
      {"текст[[сноска о ((КНИГА=книге))]]", "текст[[сноска о книге]]\n"},
      {"до {{шаблон|x}} после", "до  после\n"},
      {"<b>жирный</b><br/>", " жирный  \n"},
      {"всего %%COUNT%% статей", "всего   статей\n"},
      {"мо&#769;ре&nbsp;x", "мо\u0301ре x\n"},
      {"1 < 2 & 3 > 0", "1 < 2 & 3 > 0\n"},
  };
  for (const auto& [markup, text] : cases) EXPECT_EQ(PageText(markup), text) << markup;
}

}  // namespace
}  // namespace kalvoro::search
