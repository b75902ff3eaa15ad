// The word list after the store changed under it: a synchronization run that
// completed, was aborted or failed, and the refetch of the shown article, with
// a real kalvoro-server on loopback.
#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "shell/article_view.h"
#include "shell/main_window.h"
#include "shell/qt_text.h"
#include "shell/settings_store.h"
#include "shell/shell_test_fixture.h"
#include "shell/sync/sync_commands.h"
#include "shell/sync/sync_window.h"
#include "shell/word_list_model.h"
#include "shell/word_list_view.h"
#include "store/store.h"
#include "sync/sync_test_support.h"
#include "text/cp1251_literal.h"

namespace kalvoro {
namespace {

using namespace literals;

std::string Cp(std::string_view text) { return std::string(text); }

enum class RunEnd { kCompleted, kAborted, kFailed };

struct RunCase {
  RunEnd end;
  int order_tab;             // the word list's order while the run goes on
  std::string_view logged;   // the log line that tells how the run ended (cp1251)
  const char* name;
};

void PrintTo(const RunCase& run, std::ostream* out) { *out << run.name; }

class WordListSyncTest : public ShellWindowTest {
 protected:
  // The server's edition: ДЕЛЬТА (ID 5) deleted, two new articles, АЛЬФА
  // turned into a redirect.
  static std::vector<testing::Record> ServerRecords() {
    std::vector<TestArticle> local = Articles();
    local[1].redirect = "1";
    std::vector<testing::Record> records;
    for (int id = 1; id <= static_cast<int>(local.size()); ++id)
      if (id != 5) records.push_back(ArticleFields(local[id - 1], id));
    records.push_back(ArticleFields({Cp("ЕПИСКОП"_cp), Cp("Новая статья.\n"_cp), "0", "0", "2025-01-01 00:00"}, 7));
    records.push_back(ArticleFields({Cp("ЁЛКА"_cp), Cp("Новая статья.\n"_cp), "0", "0", "2025-01-02 00:00"}, 8));
    return records;
  }

  void Serve(const std::vector<std::string>& options) {
    server_ = std::make_unique<sync_testing::ServerProcess>(sync_testing::MakeProgramFolder(ServerRecords()), options);
    store_->WriteValue("SiteAddress", server_->Address());
  }

  // Selects the title in the word list as the reader does.
  void Select(const std::string& title) {
    const int row = window_->WordList()->RowOf(title);
    ASSERT_GE(row, 0);
    window_->TitleList()->setCurrentIndex(window_->WordList()->index(row, 0));
  }

  // The word list's rows and, beside them, the store's in the list's order.
  void ExpectTheStoresRows() {
    const WordListModel& model = *window_->WordList();
    const WordList stored = data_->GetStore().ReadWordList(
        model.GetOrder() == WordListModel::kByTitle ? WordOrder::kByTitle : WordOrder::kByTimeDesc);
    std::vector<std::string> titles;
    std::vector<bool> redirects;
    for (int row = 0; row < model.rowCount(); ++row) {
      titles.push_back(model.Title(row));
      redirects.push_back(model.IsRedirect(row));
    }
    EXPECT_EQ(titles, stored.titles);
    EXPECT_EQ(redirects, stored.redirects);
  }

  std::unique_ptr<sync_testing::ServerProcess> server_;
};

class WordListRunTest : public WordListSyncTest, public ::testing::WithParamInterface<RunCase> {};

// A custom run of the texts alone, started in the synchronization window and
// ended as the case says once the first new article is in; then the window
// is closed.
TEST_P(WordListRunTest, AfterARunTheListHoldsTheStoresArticlesAndKeepsTheSelectedTitle) {
  const RunCase run = GetParam();
  StartWindow();
  Serve(run.end == RunEnd::kCompleted ? std::vector<std::string>{}
                                      : std::vector<std::string>{"--batch-texts", "1", "--slow", "/client/read=300"});
  window_->ListTabs()->setCurrentIndex(run.order_tab);
  const std::string selected = Cp("БЕТА"_cp);
  Select(selected);

  SyncWindow& sync = window_->Sync()->Window();
  sync.TypeChoice().button(1)->click();
  sync.PicturesChoice().button(2)->click();
  bool started = false;
  QTimer starter, midway;
  starter.setInterval(20);
  midway.setInterval(20);
  QObject::connect(&starter, &QTimer::timeout, [&] {
    if (!sync.isVisible() || sync.EndField()->text().isEmpty()) return;  // opening checks still running
    starter.stop();
    started = true;
    if (run.end != RunEnd::kCompleted) midway.start();
    sync.StartButton()->click();  // returns when the run has ended
    sync.CloseButton()->click();
  });
  QObject::connect(&midway, &QTimer::timeout, [&] {
    if (!sync.Log()->toPlainText().contains(ToQ("добав.: "_cp))) return;
    midway.stop();
    if (run.end == RunEnd::kAborted)
      sync.AbortButton()->click();
    else
      server_.reset();
  });
  starter.start();
  window_->Commands().synchronize->trigger();  // returns when the window has closed
  ASSERT_TRUE(started);
  EXPECT_TRUE(sync.Log()->toPlainText().contains(ToQ(run.logged)));

  EXPECT_TRUE(data_->GetStore().FindByTitle(Cp("ЕПИСКОП"_cp)));  // the run changed the store
  EXPECT_EQ(window_->WordList()->GetOrder(), run.order_tab == 0 ? WordListModel::kByTitle : WordListModel::kByTimeDesc);
  ExpectTheStoresRows();
  EXPECT_EQ(window_->TitleList()->CurrentTitle(), selected);
  window_->ListTabs()->setCurrentIndex(1 - run.order_tab);
  ExpectTheStoresRows();
}

INSTANTIATE_TEST_SUITE_P(Runs, WordListRunTest,
                         ::testing::Values(
                             RunCase{RunEnd::kCompleted, 0, "Синхронизация завершена"_cp, "CompletedByTitle"},
                             RunCase{RunEnd::kAborted, 1, "Процесс обновления прерван пользователем!"_cp, "AbortedByTime"},
                             RunCase{RunEnd::kFailed, 0, "Нет доступа к серверу 127.0.0.1"_cp, "FailedByTitle"}),
                         [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

// Refresh fetches the shown article again: the list shows what the store now
// holds of it (here: it became a redirect).
TEST_F(WordListSyncTest, RefreshShowsTheRefetchedArticleInTheList) {
  StartWindow();
  Serve({});
  const std::string alpha = Cp("АЛЬФА"_cp);
  ASSERT_TRUE(WaitLoad([&] { window_->OpenArticle(alpha); }));
  Select(alpha);
  ASSERT_FALSE(window_->WordList()->IsRedirect(window_->WordList()->RowOf(alpha)));
  ASSERT_TRUE(WaitLoad([&] { QTest::keyClick(window_->Viewer()->focusProxy(), Qt::Key_F5); }));
  ASSERT_TRUE(data_->GetStore().FindByTitle(alpha)->redirect);
  ExpectTheStoresRows();
  EXPECT_TRUE(window_->WordList()->IsRedirect(window_->WordList()->RowOf(alpha)));
  EXPECT_EQ(window_->TitleList()->CurrentTitle(), alpha);
}

}  // namespace
}  // namespace kalvoro
