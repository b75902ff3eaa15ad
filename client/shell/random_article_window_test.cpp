// "Случайная статья" in the main window over a real database.
#include <QAction>
#include <set>

#include "text/cp1251_literal.h"
#include "shell/main_window.h"
#include "shell/qt_text.h"
#include "shell/shell_test_fixture.h"

namespace kalvoro {
namespace {

using namespace literals;

using RandomArticleWindowTest = ShellWindowTest;

// The fixture's folder holds four ordinary articles, a redirect and a date
// page; 40 draws miss one of the four with a chance of 4 * (3/4)^40 < 1e-4.
TEST_F(RandomArticleWindowTest, OpensOnlyOrdinaryArticlesAndReachesEach) {
  StartWindow();
  std::set<std::string> seen;
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(WaitLoad([&] { window_->Commands().random_article->trigger(); }));
    seen.insert(window_->CurrentTitle());
    EXPECT_EQ(ShownPage(), ToQ(window_->CurrentTitle()) + ".html");
  }
  EXPECT_EQ(seen, (std::set<std::string>{std::string("СОДЕРЖАНИЕ"_cp), std::string("АЛЬФА"_cp), std::string("БЕТА"_cp),
                                         std::string("ГАММА"_cp)}));
}

}  // namespace
}  // namespace kalvoro
