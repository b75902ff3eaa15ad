// The "Поиск" tab of the main window: results while typing, the count, Enter
// opens the article with the found words marked in a copy of its page, F3.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <fstream>
#include <sstream>

#include "shell/article_view.h"
#include "text/cp1251_literal.h"
#include "shell/main_window.h"
#include "shell/page_file.h"
#include "shell/qt_text.h"
#include "search/search_index.h"
#include "shell/search_panel.h"
#include "shell/shell_test_fixture.h"

namespace kalvoro {
namespace {

using namespace literals;

class SearchPanelTest : public ShellWindowTest {
 protected:
  std::vector<TestArticle> FolderArticles() const override {
    std::vector<TestArticle> articles = Articles();
    articles.push_back({Cp("КОЛОКОЛ"_cp), Cp("Колокол висит на звоннице, колоколами звонят.\n"_cp)});
    articles.push_back({Cp("ЗВОННИЦА"_cp), Cp("Звонница для колоколов.\n"_cp)});
    return articles;
  }

  void SetUp() override {
    ShellWindowTest::SetUp();
    index_ = std::make_unique<search::SearchIndex>(*data_);
    Build to_end;
    index_->Build(to_end);
    StartWindow();
  }

  static std::string Cp(std::string_view text) { return std::string(text); }

  // Types the query and waits for its results.
  void Search(const QString& query) {
    QSignalSpy shown(window_->Search(), &SearchPanel::ResultsShown);
    window_->Search()->Field()->setText(query);
    while (window_->Search()->Field()->text() == query && shown.isEmpty()) ASSERT_TRUE(shown.wait(10000));
  }

  std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  struct Build : search::BuildProgress {
    bool Continue(int64_t, int64_t) override { return true; }
  };
  std::unique_ptr<search::SearchIndex> index_;
};

TEST_F(SearchPanelTest, FindsWhileTypingAndOpensWithTheWordsMarked) {
  QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(window_->ListPages()->currentWidget(), window_->Search());
  EXPECT_EQ(window_->ListPages()->tabText(window_->ListPages()->currentIndex()), ToQ("Поиск"_cp));
  EXPECT_TRUE(window_->Search()->Field()->hasFocus());

  Search(ToQ("колокола"_cp));
  EXPECT_EQ(window_->Search()->CountLabel()->text(), ToQ("Найдено статей: 2"_cp));
  QListWidget* results = window_->Search()->Results();
  ASSERT_EQ(results->count(), 2);
  EXPECT_EQ(results->item(0)->text(), ToQ("КОЛОКОЛ"_cp));

  ASSERT_TRUE(WaitLoad([&] { QTest::keyClick(window_->Search()->Field(), Qt::Key_Return); }));
  EXPECT_EQ(window_->CurrentTitle(), Cp("КОЛОКОЛ"_cp));
  const std::string copy = data_->CacheFolder() + "found-words.html";
  EXPECT_EQ(window_->Viewer()->url().toLocalFile(), QString::fromStdString(copy));
  const std::string marked = FileText(copy);
  EXPECT_NE(marked.find(">Колокол</span>"_cp), std::string::npos);
  EXPECT_NE(marked.find(">колоколами</span>"_cp), std::string::npos);
  // The page file itself has no marks.
  EXPECT_EQ(FileText(PageFilePath(data_->CacheFolder(), Cp("КОЛОКОЛ"_cp)).string()).find("found1"),
            std::string::npos);
  EXPECT_EQ(window_->Viewer()->url().fragment(), "found1");
  QTest::keyClick(window_.get(), Qt::Key_F3);
  QTRY_COMPARE(window_->Viewer()->url().fragment(), QString("found2"));
}

TEST_F(SearchPanelTest, ListKeysMoveInTheResultsAsInTheWordList) {
  Search(ToQ("колокола"_cp));
  QLineEdit* field = window_->Search()->Field();
  QListWidget* results = window_->Search()->Results();
  ASSERT_EQ(results->count(), 2);
  struct Case {
    QWidget* widget;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int row;
  };
  const std::vector<Case> cases = {
      {field, Qt::Key_Down, Qt::NoModifier, 1},
      {field, Qt::Key_Up, Qt::NoModifier, 0},
      {field, Qt::Key_End, Qt::ControlModifier, 1},
      {field, Qt::Key_Home, Qt::NoModifier, 1},  // the field's own key: its cursor goes to the start
      {field, Qt::Key_Home, Qt::ControlModifier, 0},
      {results, Qt::Key_End, Qt::NoModifier, 1},
      {results, Qt::Key_Home, Qt::NoModifier, 0},
  };
  for (const Case& c : cases) {
    QTest::keyClick(c.widget, c.key, c.modifiers);
    EXPECT_EQ(results->currentRow(), c.row) << c.key << " " << c.modifiers.toInt();
  }
  EXPECT_EQ(field->cursorPosition(), 0);
}

TEST_F(SearchPanelTest, UnreadableQueriesAreToldInRussian) {
  Search("-");
  EXPECT_EQ(window_->Search()->CountLabel()->text(), ToQ("В запросе нет слов для поиска."_cp));
  EXPECT_EQ(window_->Search()->Results()->count(), 0);
  Search(ToQ("нетакогослова"_cp));
  EXPECT_EQ(window_->Search()->CountLabel()->text(), ToQ("Найдено статей: 0"_cp));
}

}  // namespace
}  // namespace kalvoro
