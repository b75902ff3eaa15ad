// The "Поиск" tab of the main window: results while typing, the count, Enter
// opens the article with the found words marked in a copy of its page, F3;
// the index built in the background while the reader reads.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "shell/article_view.h"
#include "text/cp1251_literal.h"
#include "shell/main_window.h"
#include "shell/page_file.h"
#include "shell/qt_text.h"
#include "search/attached_search_index.h"
#include "search/search_index.h"
#include "search/language.h"
#include "shell/search_index_window.h"
#include "shell/search_panel.h"
#include "shell/search_panel_snippet.h"
#include "shell/shell_test_fixture.h"
#include "shell/word_list_model.h"
#include "shell/word_list_view.h"
#include "store/database.h"
#include "testing/sql_probe.h"
#include "store/store.h"

namespace kalvoro {
namespace {

using namespace literals;

std::string Cp(std::string_view text) { return std::string(text); }

// A folder whose articles ring bells.
class BellsWindowTest : public ShellWindowTest {
 protected:
  std::vector<TestArticle> FolderArticles() const override {
    std::vector<TestArticle> articles = Articles();
    articles.push_back({Cp("КОЛОКОЛ"_cp), Cp("Колокол висит на звоннице, колоколами звонят.\n"_cp)});
    articles.push_back({Cp("ЗВОННИЦА"_cp), Cp("Звонница для колоколов.\n"_cp)});
    return articles;
  }

  // Types the letters into the widget as a keyboard does, with no pause.
  static void Type(QWidget* widget, const QString& letters) {
    for (const QChar letter : letters) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(letter), {});
  }

  // Waits until `shown` gives `expected`; a test that waits in vain fails
  // with what was shown last.
  static void ExpectSoon(const std::function<QString()>& shown, const QString& expected, int timeoutMs = 10000) {
    (void)QTest::qWaitFor([&] { return shown() == expected; }, timeoutMs);
    EXPECT_EQ(shown().toStdString(), expected.toStdString());
  }

  SearchPanel* Panel() const { return window_->Search(); }
  QString CountText() const { return Panel()->CountLabel()->text(); }
};

class SearchPanelTest : public BellsWindowTest {
 protected:
  void SetUp() override {
    BellsWindowTest::SetUp();
    index_ = std::make_unique<search::SearchIndex>(*data_);
    Build to_end;
    index_->Build(to_end);
    StartWindow();
  }

  // Types the query and waits for its results.
  void Search(const QString& query) {
    QSignalSpy shown(window_->Search(), &SearchPanel::ResultsShown);
    window_->Search()->Field()->setText(query);
    while (window_->Search()->Field()->text() == query && shown.isEmpty()) ASSERT_TRUE(shown.wait(10000));
  }

  QString MarkBackground(int n) {
    return RunScript(QString("getComputedStyle(document.getElementById('found%1')).backgroundColor").arg(n)).toString();
  }

  std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  struct Build : BuildProgress {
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
  // The word shown stands out from the others; the status line tells which it is.
  const auto* position = window_->findChild<QLabel*>("foundPosition");
  ASSERT_NE(position, nullptr);
  EXPECT_TRUE(position->isVisible());
  EXPECT_EQ(position->text(), ToQ("Найденное слово 1 из 3"_cp));
  const QString current = "rgb(255, 150, 50)";
  const QString other = "rgb(255, 228, 92)";
  ExpectSoon([&] { return MarkBackground(1); }, current);
  EXPECT_EQ(MarkBackground(2), other);
  QTest::keyClick(window_.get(), Qt::Key_F3);
  ExpectSoon([&] { return window_->Viewer()->url().fragment(); }, QString("found2"));
  EXPECT_EQ(position->text(), ToQ("Найденное слово 2 из 3"_cp));
  ExpectSoon([&] { return MarkBackground(2); }, current);
  EXPECT_EQ(MarkBackground(1), other);
  // After the last, the first again.
  QTest::keyClick(window_.get(), Qt::Key_F3);
  ExpectSoon([&] { return window_->Viewer()->url().fragment(); }, QString("found3"));
  QTest::keyClick(window_.get(), Qt::Key_F3);
  ExpectSoon([&] { return window_->Viewer()->url().fragment(); }, QString("found1"));
  EXPECT_EQ(position->text(), ToQ("Найденное слово 1 из 3"_cp));
  // Another page: no position.
  ASSERT_TRUE(WaitLoad([&] { window_->OpenArticle(Cp("ЗВОННИЦА"_cp)); }));
  EXPECT_FALSE(position->isVisible());
}

// Enough articles with the words that a query takes longer than between
// two keys typed fast.
class ManyBellsTest : public SearchPanelTest {
 protected:
  static constexpr int kBells = 300;
  std::vector<TestArticle> FolderArticles() const override {
    std::vector<TestArticle> articles = SearchPanelTest::FolderArticles();
    for (int n = 1; n <= kBells; ++n)
      articles.push_back({Cp("КОЛОКОЛ "_cp) + std::to_string(n), Cp("Колокола звонят, колокол номер "_cp) + std::to_string(n) + "\n"});
    return articles;
  }
};

// Keys typed faster than a query is answered each stop the query under way;
// every key reaches the field and the text typed last is answered.
TEST_F(ManyBellsTest, KeysTypedFastAllArriveAndTheLastTextIsAnswered) {
  QLineEdit* field = Panel()->Field();
  window_->ListPages()->setCurrentWidget(Panel());
  field->setFocus();
  const QString typed = ToQ("колокола"_cp);
  for (int burst = 0; burst < 10; ++burst) {
    for (const QChar letter : typed) {
      Type(field, letter);
      // The next key comes while a query of the text so far may run: the
      // window's thread handles nothing in between.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(field->text(), typed);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
  }
  Type(field, typed);
  ExpectSoon([&] { return CountText(); }, ToQ("Найдено статей: "_cp) + QString::number(kBells + 2));
  EXPECT_EQ(field->text(), typed);
  EXPECT_EQ(Panel()->Results()->count(), SearchPanel::kResultLimit);
}

// A query that fails is told in Russian, and the next one is answered.
TEST_F(SearchPanelTest, AFailedQueryIsToldInRussianAndTheNextIsAnswered) {
  testing::SqlProbe other(data_->DatabaseFile(), &search::Language());
  other.Exec("ALTER TABLE search_index RENAME TO search_index_away");
  Search(ToQ("колокола"_cp));
  EXPECT_EQ(CountText(), ToQ("Поиск не удался: сбой базы данных (код SQLite 1)"_cp));
  other.Exec("ALTER TABLE search_index_away RENAME TO search_index");
  Search(ToQ("колокол"_cp));
  EXPECT_EQ(CountText(), ToQ("Найдено статей: 2"_cp));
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

// While the index is built the reader reads: an article opens, the word list
// answers, and the search tab tells how far the build is; the search works
// as soon as the index is complete. Another program writing the file holds
// the build up meanwhile.
class IndexBuildWindowTest : public BellsWindowTest {
 protected:
  void SetUp() override {
    BellsWindowTest::SetUp();
    index_ = std::make_unique<search::AttachedSearchIndex>(*data_);
  }

  void TearDown() override {
    build_view_.reset();
    window_.reset();
    index_.reset();  // it detaches from the folder, which goes next
    BellsWindowTest::TearDown();
  }

  std::unique_ptr<search::AttachedSearchIndex> index_;
  std::unique_ptr<SearchIndexBuildView> build_view_;
};

TEST_F(IndexBuildWindowTest, TheReaderReadsWhileTheIndexIsBuilt) {
  ASSERT_FALSE(index_->IsComplete());
  Database other_program = Database::Open(data_->DatabaseFile());
  auto holding = std::make_unique<WriteTransaction>(other_program);
  StartWindow();
  build_view_ = std::make_unique<SearchIndexBuildView>(*index_, *Panel());
  window_->ListPages()->setCurrentWidget(Panel());
  const QString building = ToQ("Поиск будет доступен после построения индекса: 0%"_cp);
  ExpectSoon([&] { return CountText(); }, building);
  Type(Panel()->Field(), ToQ("колокола"_cp));
  QTest::qWait(2 * SearchPanel::kTypingPause);
  EXPECT_EQ(CountText(), building);
  EXPECT_EQ(Panel()->Results()->count(), 0);

  WordListView* list = window_->TitleList();
  window_->ListPages()->setCurrentIndex(0);
  list->setFocus();
  WordListModel* words = window_->WordList();
  ASSERT_EQ(words->rowCount(), 7);
  for (int row = 0; row < words->rowCount(); ++row)
    if (words->Title(row) == Cp("КОЛОКОЛ"_cp)) list->setCurrentIndex(words->index(row, 0));
  EXPECT_EQ(list->CurrentTitle(), Cp("КОЛОКОЛ"_cp));
  ASSERT_TRUE(WaitLoad([&] { QTest::keyClick(list, Qt::Key_Return); }));
  EXPECT_EQ(window_->CurrentTitle(), Cp("КОЛОКОЛ"_cp));
  EXPECT_FALSE(index_->IsComplete());

  holding->Commit();
  window_->ListPages()->setCurrentWidget(Panel());
  ExpectSoon([&] { return CountText(); }, ToQ("Найдено статей: 2"_cp), 20000);
  EXPECT_TRUE(index_->IsComplete());
  EXPECT_EQ(Panel()->Field()->text(), ToQ("колокола"_cp));
  EXPECT_EQ(Panel()->Results()->count(), 2);
}

// A snippet wider than its row is cut where the row ends, with "…".
TEST(SearchResultRowTest, AWideSnippetIsCutWithAnEllipsis) {
  const QString html = "<b>" + ToQ("Колокол"_cp) + "</b> " + ToQ("висит на звоннице, колоколами звонят по праздникам"_cp);
  const QString plain = ToQ("Колокол висит на звоннице, колоколами звонят по праздникам"_cp);
  QFont font;
  font.setPixelSize(13);
  for (const int width : {40, 120, 250}) {
    QTextDocument row;
    LayOutSnippet(html, font, width, row);
    EXPECT_TRUE(row.toPlainText().endsWith(QChar(0x2026))) << width;
    EXPECT_LE(row.idealWidth(), width) << width;
    EXPECT_TRUE(plain.startsWith(row.toPlainText().chopped(1).trimmed())) << width;
  }
  QTextDocument wide;
  LayOutSnippet(html, font, 5000, wide);
  EXPECT_EQ(wide.toPlainText(), plain);
}

}  // namespace
}  // namespace kalvoro
