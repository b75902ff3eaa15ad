// "Что нового" on a real store and journal, through its real widgets.
#include "shell/journal/whats_new_window.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <fstream>
#include <sstream>

#include "shell/qt_text.h"
#include "testing/test_encyclopedia.h"
#include "text/cp1251_literal.h"

namespace kalvoro {
namespace {

using namespace literals;

Article MakeArticle(int64_t id, std::string_view title, int64_t version, std::string_view text) {
  Article article = testing::PlainArticle(id, title, text);
  article.version = version;
  article.time = "2024-01-01 10:00";
  return article;
}

// The bytes are copied as they are, so the helper serves both the cp1251 titles made with _cp and
// the UTF-8 lines that Rows() gives.
std::vector<std::string> Strings(std::initializer_list<std::string_view> texts) {
  return {texts.begin(), texts.end()};
}

class WhatsNewWindowTest : public ::testing::Test {
 protected:
  // Stores four articles, then records two runs: a first fill, and a sync with a new, a renamed
  // and a deleted article and two changed ones, one of them bookmarked. The window is made last
  // because its constructor reads the journal.
  void SetUp() override {
    encyclopedia_.Put(MakeArticle(1, "ХРАМ"_cp, 1, "Храм стоит на горе."_cp));
    encyclopedia_.Put(MakeArticle(2, "БЕРЁЗА"_cp, 1, "Дерево."_cp));
    encyclopedia_.Put(MakeArticle(3, "ЛИПА"_cp, 1, "Липа цветёт летом."_cp));
    encyclopedia_.Put(MakeArticle(4, "КОЛОКОЛ"_cp, 1, "Звонит."_cp));
    ChangeJournal journal(Data().GetStore());
    // No changes are recorded for this run, only the count 4 that its caption shows.
    journal.EndRun(journal.BeginRun(RunKind::kSync, true), RunEnd::kCompleted, "", 4);
    const int64_t run = journal.BeginRun(RunKind::kSync, false);
    Change(journal, run, 1, MakeArticle(1, "ХРАМ"_cp, 2, "Храм стоит на высокой горе."_cp));
    // The text stays the same and only Ё becomes Е in the title, which is enough for a rename.
    Change(journal, run, 2, MakeArticle(2, "БЕРЕЗА"_cp, 2, "Дерево."_cp));
    Change(journal, run, 3, std::nullopt);
    // The store has no article 5 yet, so there is no earlier state and the change counts as a new
    // article.
    Change(journal, run, 5, MakeArticle(5, "ДУБ"_cp, 3, "Новое."_cp));
    Change(journal, run, 4, MakeArticle(4, "КОЛОКОЛ"_cp, 4, "Звонит громко."_cp));
    journal.EndRun(run, RunEnd::kCompleted, "", std::nullopt);
    window_ = std::make_unique<WhatsNewWindow>(
        Data(), WhatsNewWindow::Hooks{[this] { return bookmarks_; },
                                      [this](const std::string& title) { opened_.push_back(title); },
                                      [this](const std::string& page) { pages_.push_back(page); }});
  }

  ProgramFolder& Data() { return encyclopedia_.Data(); }

  // Writes or, without an `after`, deletes the article and records the change. The earlier state
  // has to be read before the write replaces it. The article and its journal entry are committed
  // in one transaction.
  void Change(ChangeJournal& journal, int64_t run, int64_t id, const std::optional<Article>& after) {
    Store& store = Data().GetStore();
    WriteTransaction transaction(store);
    const std::optional<Article> before = store.ById(id);
    if (after)
      store.Upsert(*after);
    else
      store.DeleteArticle(id);
    journal.Record(run, before, after);
    transaction.Commit();
  }

  // The tree as lines (UTF-8): headings, then their rows indented.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    QTreeWidget* tree = window_->ChangeTree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      rows.push_back(tree->topLevelItem(i)->text(0).toStdString());
      for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
        rows.push_back("  " + tree->topLevelItem(i)->child(j)->text(0).toStdString());
    }
    return rows;
  }

  // The search has to be recursive because the changes are children of the headings. If several
  // rows match, the last one found stays current; if none does, the earlier choice remains.
  void Select(std::string_view row) {
    QTreeWidget* tree = window_->ChangeTree();
    for (QTreeWidgetItem* item : tree->findItems(ToQ(row), Qt::MatchExactly | Qt::MatchRecursive))
      tree->setCurrentItem(item);
  }

  // Reads the page last given to the show_page hook. EXPECT_FALSE does not stop the test, so the
  // return below keeps back() from being called on an empty vector.
  std::string ShownPage() {
    EXPECT_FALSE(pages_.empty());
    if (pages_.empty()) return {};
    std::ifstream file(pages_.back(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  testing::TestEncyclopedia encyclopedia_;
  // Written in mixed case, while the article is КОЛОКОЛ, so the tests also cover matching without
  // regard to case.
  std::vector<std::string> bookmarks_ = Strings({"Колокол"_cp});
  std::vector<std::string> opened_;
  std::vector<std::string> pages_;
  // Declared last and so destroyed first: the window refers to the data of encyclopedia_, and its
  // hooks use the vectors above.
  std::unique_ptr<WhatsNewWindow> window_;
};

TEST_F(WhatsNewWindowTest, ShowsTheRunsAndTheLastRunsArticlesByKindChangedBookmarksFirst) {
  ASSERT_EQ(window_->RunList()->count(), 2);
  // Only the end is compared, as the caption begins with the time the run started, which differs
  // each time the test runs.
  EXPECT_TRUE(FromQ(window_->RunList()->item(0)->text()).ends_with(
      ": новых 1, изменённых 2, переименованных 1, удалённых 1"_cp));
  EXPECT_TRUE(FromQ(window_->RunList()->item(1)->text()).ends_with(": первая загрузка: 4 статей"_cp));
  // The caption of the run counts two changed articles, but this group has one: КОЛОКОЛ is
  // bookmarked and stands in the first group instead.
  EXPECT_EQ(Rows(), Strings({"Изменились ваши закладки: 1", "  КОЛОКОЛ", "Новые статьи (1)",
                                               "  ДУБ", "Изменённые статьи (1)", "  ХРАМ",
                                               "Переименованные статьи (1)", "  БЕРЁЗА → БЕРЕЗА",
                                               "Удалённые статьи (1)", "  ЛИПА"}));
  EXPECT_EQ(FromQ(window_->BookmarksNote()->text()), "Изменились ваши закладки: 1"_cp);

  // The lower-case filter has to find ЛИПА, and the groups left without rows have to go, headings
  // included.
  window_->Filter()->setText(ToQ("ли"_cp));
  EXPECT_EQ(Rows(), Strings({"Удалённые статьи (1)", "  ЛИПА"}));
  window_->RunList()->setCurrentRow(1);
  EXPECT_TRUE(Rows().empty());
}

TEST_F(WhatsNewWindowTest, OpensTheArticleAndShowsTheEditAsAPageWithMarks) {
  Select("ХРАМ"_cp);
  window_->OpenButton()->click();
  EXPECT_EQ(opened_, Strings({"ХРАМ"_cp}));
  window_->EditButton()->click();
  const std::string page = ShownPage();
  EXPECT_NE(page.find("href=\"../style.css\""), std::string::npos);
  // Only the new word and the space after it are marked; the words on both sides stay plain.
  EXPECT_NE(page.find("Храм стоит на <ins>высокой </ins>горе."_cp), std::string::npos) << page;

  Select("ЛИПА"_cp);
  window_->OpenButton()->click();  // a deleted article shows its last text
  // The one title is still ХРАМ from above, so the deleted article went to the page hook and not
  // to the article hook.
  EXPECT_EQ(opened_.size(), 1u);
  EXPECT_NE(ShownPage().find("Липа цветёт летом."_cp), std::string::npos);
}

TEST_F(WhatsNewWindowTest, ADamagedPreviousTextIsSaidOnItsPageAndTheRestWorks) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(encyclopedia_.DatabasePath().c_str(), &db), SQLITE_OK);
  // Replaces the stored text of article 1 alone, through a second connection. The window already
  // lists the change, but reads its texts only when the edit is asked for, so the damage shows up
  // there.
  sqlite3_exec(db, "UPDATE journal_changes SET previous_text = x'0102' WHERE article_id = 1", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  Select("ХРАМ"_cp);
  window_->EditButton()->click();
  EXPECT_NE(ShownPage().find("Правка недоступна: данные повреждены"_cp), std::string::npos);
  Select("КОЛОКОЛ"_cp);
  window_->EditButton()->click();
  // The full stop belongs to the word before it, so "Звонит." and "Звонит" differ and the whole
  // text is replaced, not just extended by one word.
  EXPECT_NE(ShownPage().find("<del>Звонит.</del><ins>Звонит громко.</ins>"_cp), std::string::npos) << ShownPage();
}

}  // namespace
}  // namespace kalvoro
