// Articles whose titles file names and addresses find hard open in the
// viewer like any other: from a link in a page and from the word list.
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>

#include "text/cp1251_literal.h"
#include "shell/main_window.h"
#include "shell/page_file.h"
#include "shell/qt_text.h"
#include "shell/shell_test_fixture.h"
#include "text/test_titles.h"
#include "text/title_file_name.h"
#include "shell/word_list_model.h"
#include "shell/word_list_view.h"

namespace kalvoro {
namespace {

using namespace literals;

std::string ArticleText(const std::string& title) { return std::string("Статья "_cp) + title; }
QString LinkText(size_t i) { return "link " + QString::number(i); }

class HardTitlesTest : public ShellWindowTest {
 protected:
  // Adds to the base articles one article for each hard title and one list article that links to
  // them all. Link i is shown as LinkText(i), so a test can click it by its index whatever
  // characters the title holds.
  std::vector<TestArticle> FolderArticles() const override {
    std::vector<TestArticle> articles = Articles();
    std::string list;
    const std::vector<std::string> titles = HardTitles();
    for (size_t i = 0; i < titles.size(); ++i) {
      articles.push_back({titles[i], ArticleText(titles[i]) + "\n"});
      list += "((" + titles[i] + "=" + FromQ(LinkText(i)) + ")) ";
    }
    articles.push_back({std::string("СПИСОК"_cp), list + "\n"});
    return articles;
  }

  void SetUp() override {
    ShellWindowTest::SetUp();
    StartWindow();
  }

  // The title, the file name of the page shown, the page on disk and the markup are checked
  // separately, because a title could be right in the window and still lead to a wrong or missing
  // file.
  void ExpectShown(const std::string& title) {
    EXPECT_EQ(window_->CurrentTitle(), title);
    EXPECT_EQ(ShownPage(), QString::fromStdString(TitleFileName(title, ".html")));
    EXPECT_TRUE(std::filesystem::is_regular_file(PageFilePath(data_->CacheFolder(), title)));
    EXPECT_TRUE(window_->MarkupView()->toPlainText().startsWith(ToQ(ArticleText(title))));
  }
};

TEST_F(HardTitlesTest, EveryTitleOpensFromALink) {
  const std::vector<std::string> titles = HardTitles();
  for (size_t i = 0; i < titles.size(); ++i) {
    SCOPED_TRACE(titles[i]);
    // The list is opened anew for each title, since the turn before left the window on an article
    // and the links are on the list page.
    ASSERT_TRUE(WaitLoad([&] { window_->OpenArticle(std::string("СПИСОК"_cp)); }));
    ASSERT_TRUE(WaitLoad([&] { ClickLink(LinkText(i)); }));
    ExpectShown(titles[i]);
  }
}

TEST_F(HardTitlesTest, EveryTitleOpensFromTheWordList) {
  WordListModel* model = window_->WordList();
  WordListView* grid = window_->TitleList();
  grid->setFocus();
  for (const std::string& title : HardTitles()) {
    SCOPED_TRACE(title);
    // The row is looked up by title, so the test does not depend on the model's order. A title
    // that is not in the list leaves row equal to rowCount(), and the assertion then stops the
    // test before an index is made from it.
    int row = 0;
    while (row < model->rowCount() && model->Title(row) != title) ++row;
    ASSERT_LT(row, model->rowCount());
    grid->setCurrentIndex(model->index(row, 0));
    ASSERT_TRUE(WaitLoad([&] { QTest::keyClick(grid, Qt::Key_Return); }));
    ExpectShown(title);
  }
}

}  // namespace
}  // namespace kalvoro
