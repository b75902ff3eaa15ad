/*
 * Checks the journal through its public calls, against a real store in a database file. The
 * fixture stores or deletes an article and records it in one transaction, as the journal requires,
 * and the tests then read runs, changes and texts back. Articles put in place before a run begins
 * are the starting state and get no rows. Two tests go around the store: one spoils a kept text
 * over a connection of its own, another opens a database file that has no journal tables.
 */
#include "store/change_journal.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>

#include "store/database_file.h"
#include "store/store.h"
#include "testing/test_encyclopedia.h"
#include "testing/test_folders.h"
#include "testing/test_reporters.h"
#include "text/cp1251_literal.h"

namespace kalvoro {
namespace {

using namespace literals;

// The day comes from the edition: 1 gives 2024-01-02, 6 gives 2024-01-07, 9 gives 2024-01-01. The
// remainder keeps it to one digit from 1 to 9, so the date is well formed. The journal compares
// this time with the stored one when it decides whether a write took place.
Article MakeArticle(int64_t id, std::string_view title, int64_t version, std::string_view text) {
  Article article = testing::PlainArticle(id, title, text);
  article.version = version;
  article.time = "2024-01-0" + std::to_string(version % 9 + 1) + " 10:00";
  article.status = "1";
  return article;
}

// Gives each test a fresh encyclopedia and a journal on its store.
class ChangeJournalTest : public ::testing::Test {
 protected:
  Store& GetStore() { return encyclopedia_.Data().GetStore(); }

  // Stores `after` (none: deletes `id`) and records it in the run, in one transaction.
  void Change(int64_t run, int64_t id, const std::optional<Article>& after) {
    WriteTransaction transaction(GetStore());
    // Has to be read before the write, which replaces or removes the article and its text.
    const std::optional<Article> before = GetStore().ById(id);
    if (after)
      GetStore().Upsert(*after);
    else
      GetStore().DeleteArticle(id);
    // Comes after the write, because Record compares `after` with what the store now holds and
    // skips the change if they differ.
    journal_.Record(run, before, after);
    transaction.Commit();
  }

  // Returns nothing because ASSERT_EQ can only be used in a void function. A failed open ends this
  // helper, not the test that called it.
  void Exec(const std::string& sql) {
    // A separate SQLite connection, so the statement reaches the file without passing through the
    // store.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(encyclopedia_.DatabasePath().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
  }

  testing::TestEncyclopedia encyclopedia_;
  // Declared after `encyclopedia_` because its initializer takes the store from it. Members are
  // built in this order and destroyed in reverse.
  ChangeJournal journal_{GetStore()};
};

TEST_F(ChangeJournalTest, EachKindOfChangeIsOneRowWithItsTitlesEditionsAndTexts) {
  encyclopedia_.Put(MakeArticle(1, "ХРАМ"_cp, 1, "Старый текст храма."_cp));
  encyclopedia_.Put(MakeArticle(2, "БЕРЁЗА"_cp, 1, "Дерево."_cp));
  encyclopedia_.Put(MakeArticle(3, "ЛИПА"_cp, 1, "Тоже дерево."_cp));
  const int64_t run = journal_.BeginRun(RunKind::kSync, false);
  ASSERT_TRUE(journal_.RecordsArticles(run));
  // Article 4 is not in the store, so `before` is none and the row is kNew.
  Change(run, 4, MakeArticle(4, "ДУБ"_cp, 5, "Новое."_cp));
  Change(run, 1, MakeArticle(1, "ХРАМ"_cp, 6, "Новый текст храма."_cp));
  // Only Ё against Е differs in the title and the text is the same, which still makes it a rename.
  Change(run, 2, MakeArticle(2, "БЕРЕЗА"_cp, 7, "Дерево."_cp));
  Change(run, 3, std::nullopt);
  journal_.EndRun(run, RunEnd::kCompleted, "", std::nullopt);

  struct Expected {
    ChangeKind kind;
    int64_t id;
    std::string_view before, after;
    int64_t version_before, version_after;
    std::string_view text_before, text_after;
  };
  // In the order of the changes, not of the article ids. Edition 0 and an empty title stand for
  // the side where there is no article.
  const std::vector<Expected> expected = {
      {ChangeKind::kNew, 4, "", "ДУБ"_cp, 0, 5, "", "Новое."_cp},
      {ChangeKind::kChanged, 1, "ХРАМ"_cp, "ХРАМ"_cp, 1, 6, "Старый текст храма."_cp, "Новый текст храма."_cp},
      {ChangeKind::kRenamed, 2, "БЕРЁЗА"_cp, "БЕРЕЗА"_cp, 1, 7, "Дерево."_cp, "Дерево."_cp},
      {ChangeKind::kDeleted, 3, "ЛИПА"_cp, "", 1, 0, "Тоже дерево."_cp, ""},
  };
  const std::vector<JournalChange> changes = journal_.Changes(run);
  ASSERT_EQ(changes.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(changes[i].kind, expected[i].kind);
    EXPECT_EQ(changes[i].article_id, expected[i].id);
    EXPECT_EQ(changes[i].title_before, expected[i].before);
    EXPECT_EQ(changes[i].title_after, expected[i].after);
    EXPECT_EQ(changes[i].version_before, expected[i].version_before);
    EXPECT_EQ(changes[i].version_after, expected[i].version_after);
    const EditTexts texts = journal_.TextsOf(changes[i]);
    // Both sides are optional texts, so a text that could not be read fails here even where an
    // empty one is expected.
    EXPECT_EQ(texts.before, expected[i].text_before);
    EXPECT_EQ(texts.after, expected[i].text_after);
  }
  const JournalRun ended = journal_.Runs().at(0);
  EXPECT_EQ(ended.end, RunEnd::kCompleted);
  EXPECT_FALSE(ended.finished.empty());
  // The outer parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((std::vector<int64_t>{ended.added, ended.changed, ended.renamed, ended.deleted}),
            (std::vector<int64_t>{1, 1, 1, 1}));
}

TEST_F(ChangeJournalTest, AnArticleChangedAgainInOneRunKeepsOneRowFromBeforeTheRunToItsLastState) {
  encyclopedia_.Put(MakeArticle(1, "ХРАМ"_cp, 1, "Первый."_cp));
  const int64_t run = journal_.BeginRun(RunKind::kSync, false);
  Change(run, 1, MakeArticle(1, "ХРАМ"_cp, 2, "Второй."_cp));
  // The kind is judged against the title before the run, so the row turns from kChanged into
  // kRenamed.
  Change(run, 1, MakeArticle(1, "ХРАМЫ"_cp, 3, "Третий."_cp));
  Change(run, 5, MakeArticle(5, "ДУБ"_cp, 3, "Пришёл и ушёл."_cp));
  // Added and deleted within the run: its row is removed, which leaves the single row expected
  // below.
  Change(run, 5, std::nullopt);
  const std::vector<JournalChange> changes = journal_.Changes(run);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].kind, ChangeKind::kRenamed);
  EXPECT_EQ(changes[0].version_before, 1);
  EXPECT_EQ(changes[0].version_after, 3);
  // The text from before the run, which the second change did not overwrite.
  EXPECT_EQ(journal_.TextsOf(changes[0]).before, "Первый."_cp);
  // The article has no later row, so this text comes from the store.
  EXPECT_EQ(journal_.TextsOf(changes[0]).after, "Третий."_cp);
}

TEST_F(ChangeJournalTest, AnEditSeenFromALaterRunEndsWhereTheNextEditBegins) {
  encyclopedia_.Put(MakeArticle(1, "ХРАМ"_cp, 1, "Первый."_cp));
  const int64_t first = journal_.BeginRun(RunKind::kSync, false);
  Change(first, 1, MakeArticle(1, "ХРАМ"_cp, 2, "Второй."_cp));
  journal_.EndRun(first, RunEnd::kCompleted, "", std::nullopt);
  const int64_t second = journal_.BeginRun(RunKind::kSync, false);
  Change(second, 1, MakeArticle(1, "ХРАМ"_cp, 3, "Третий."_cp));
  journal_.EndRun(second, RunEnd::kCompleted, "", std::nullopt);

  // The store already holds the third text. The second comes from the later run's row, which kept
  // it as its previous text.
  EXPECT_EQ(journal_.TextsOf(journal_.Changes(first).at(0)).after, "Второй."_cp);
  // Asked in lower case: LastEditOf raises the title to upper case before it searches. Both runs
  // have a row for it and the newer one wins.
  const std::optional<JournalChange> last = journal_.LastEditOf("храм"_cp);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->run, second);
  EXPECT_EQ(journal_.TextsOf(*last).before, "Второй."_cp);
}

TEST_F(ChangeJournalTest, AChangeRolledBackLeavesNoRow) {
  const int64_t run = journal_.BeginRun(RunKind::kSync, false);
  {
    // The scope ends without Commit, which undoes the article and its journal row together. The
    // run itself was committed by BeginRun and stays.
    WriteTransaction transaction(GetStore());
    GetStore().Upsert(MakeArticle(1, "ХРАМ"_cp, 1, "Текст."_cp));
    journal_.Record(run, std::nullopt, MakeArticle(1, "ХРАМ"_cp, 1, "Текст."_cp));
  }
  EXPECT_FALSE(GetStore().ArticleExists(1));
  EXPECT_TRUE(journal_.Changes(run).empty());
}

TEST_F(ChangeJournalTest, AWriteTheStoreLeftOutIsNotRecorded) {
  const int64_t run = journal_.BeginRun(RunKind::kSync, false);
  WriteTransaction transaction(GetStore());
  // There is no Upsert before this call. Record finds no stored article 1 to match `after` and
  // writes nothing.
  journal_.Record(run, std::nullopt, MakeArticle(1, "ХРАМ"_cp, 1, "Не сохранена."_cp));
  transaction.Commit();
  EXPECT_TRUE(journal_.Changes(run).empty());
}

TEST_F(ChangeJournalTest, ASyncRunThatNeverEndedGoesOnAfterTheRestart) {
  const int64_t killed = journal_.BeginRun(RunKind::kSync, false);
  Change(killed, 1, MakeArticle(1, "ХРАМ"_cp, 1, "Текст."_cp));
  // The run has had no EndRun, so its `finished` is still NULL, as after a killed program.
  encyclopedia_.Reopen();
  // A new journal on the reopened store, since a journal is bound to the store it was made with.
  ChangeJournal reopened(GetStore());
  // A refresh meanwhile is a run of its own and does not end the killed one.
  const int64_t refresh = reopened.BeginRun(RunKind::kRefresh, false);
  // BeginRun looks for an unfinished run only for a synchronization, so a refresh gets a row of
  // its own.
  EXPECT_NE(refresh, killed);
  reopened.EndRun(refresh, RunEnd::kCompleted, "", std::nullopt);
  EXPECT_EQ(reopened.BeginRun(RunKind::kSync, false), killed);
  reopened.EndRun(killed, RunEnd::kCompleted, "", std::nullopt);
  // Once ended, the run is not resumed and the next synchronization gets a new id.
  EXPECT_NE(reopened.BeginRun(RunKind::kSync, false), killed);
}

TEST_F(ChangeJournalTest, EveryRunIsKeptWithHowItEndedButARefreshThatChangedNothing) {
  const std::vector<std::pair<RunEnd, std::string_view>> ends = {
      {RunEnd::kCompleted, ""}, {RunEnd::kFailed, "Ошибка!"_cp}, {RunEnd::kAborted, "Прервано"_cp}};
  // The last argument is an empty `filled`: none of these is a first fill.
  for (const auto& [end, message] : ends) journal_.EndRun(journal_.BeginRun(RunKind::kSync, false), end, message, {});
  // A refresh without changes is deleted by its own EndRun, so it is missing from the count below.
  journal_.EndRun(journal_.BeginRun(RunKind::kRefresh, false), RunEnd::kCompleted, "", {});
  const std::vector<JournalRun> runs = journal_.Runs();
  ASSERT_EQ(runs.size(), ends.size());
  for (size_t i = 0; i < ends.size(); ++i) {
    // With three runs, the first end is at index 2 and the last at index 0.
    const JournalRun& run = runs[ends.size() - 1 - i];  // newest first
    EXPECT_EQ(run.end, ends[i].first);
    EXPECT_EQ(run.message, ends[i].second);
    EXPECT_EQ(run.Changes(), 0);
  }
}

TEST_F(ChangeJournalTest, AFirstFillIsOneCountNotARowPerArticle) {
  // A first fill begins with `filled` at 0 instead of NULL, which is why RecordsArticles says no.
  const int64_t run = journal_.BeginRun(RunKind::kSync, true);
  EXPECT_FALSE(journal_.RecordsArticles(run));
  // The count replaces that 0.
  journal_.EndRun(run, RunEnd::kCompleted, "", 1234);
  EXPECT_EQ(journal_.Runs().at(0).filled, 1234);
  EXPECT_TRUE(journal_.Changes(run).empty());
}

TEST_F(ChangeJournalTest, TheOldestRunsGoBeyondTheLimitsAndTheJournalCanBeCleared) {
  // One MiB is far more than this loop needs, so only the limit of 3 runs is at work.
  journal_.SetLimits({.runs = 3, .text_bytes = 1 << 20});
  std::vector<int64_t> runs;
  for (int i = 1; i <= 5; ++i) {
    runs.push_back(journal_.BeginRun(RunKind::kSync, false));
    // Each run adds a new article, so these runs keep no previous text. That matters for the byte
    // limit below.
    Change(runs.back(), i, MakeArticle(i, std::string("СТАТЬЯ "_cp) + std::to_string(i), 1, std::string(100, 'a')));
    journal_.EndRun(runs.back(), RunEnd::kCompleted, "", std::nullopt);
  }
  std::vector<int64_t> kept;
  for (const JournalRun& run : journal_.Runs()) kept.push_back(run.id);
  EXPECT_EQ(kept, (std::vector<int64_t>{runs[4], runs[3], runs[2]}));
  // The changes of a dropped run go with it.
  EXPECT_TRUE(journal_.Changes(runs[0]).empty());

  // Texts of about 2.4 KB compressed each; the limit holds two runs' worth.
  std::mt19937 random(7);
  std::string text;
  for (int i = 0; i < 4000; ++i) text += static_cast<char>('a' + random() % 26);
  journal_.SetLimits({.runs = 20, .text_bytes = 5000});
  for (int i = 11; i <= 13; ++i) {
    encyclopedia_.Put(MakeArticle(i, std::string("СТАТЬЯ "_cp) + std::to_string(i), 2, text));
    const int64_t run = journal_.BeginRun(RunKind::kSync, false);
    // A deletion keeps the previous text, so each of these runs adds one to the byte count.
    Change(run, i, std::nullopt);
    journal_.EndRun(run, RunEnd::kCompleted, "", std::nullopt);
  }
  // After the last run six are left, with three texts of about 7.2 KB together. The three runs
  // without texts go first and free nothing, then the run of article 11 goes. The remaining two
  // take about 4.8 KB, within the 5000 bytes.
  EXPECT_EQ(journal_.Runs().size(), 2u);

  journal_.Clear();
  EXPECT_TRUE(journal_.Runs().empty());
  // Clear empties the runs and the changes but leaves the table of limits alone.
  EXPECT_EQ(journal_.Limits().runs, 20);
}

TEST_F(ChangeJournalTest, ADamagedPreviousTextIsReportedAndTheRestStillReads) {
  encyclopedia_.Put(MakeArticle(1, "ХРАМ"_cp, 1, "Первый текст."_cp));
  encyclopedia_.Put(MakeArticle(2, "ДУБ"_cp, 1, "Дерево."_cp));
  const int64_t run = journal_.BeginRun(RunKind::kSync, false);
  Change(run, 1, MakeArticle(1, "ХРАМ"_cp, 2, "Второй текст."_cp));
  Change(run, 2, MakeArticle(2, "ДУБ"_cp, 2, "Дерево большое."_cp));
  journal_.EndRun(run, RunEnd::kCompleted, "", std::nullopt);
  // Five bytes that are no zlib stream. The stored size is left as it was, so it is the inflating
  // that fails.
  Exec("UPDATE journal_changes SET previous_text = x'0102030405' WHERE article_id = 1");

  const std::vector<JournalChange> changes = journal_.Changes(run);
  // Listing the changes does not inflate any text, so the damaged row is still listed.
  ASSERT_EQ(changes.size(), 2u);
  // None, not an empty text, which would mean that the article was new.
  EXPECT_EQ(journal_.TextsOf(changes[0]).before, std::nullopt);
  EXPECT_EQ(journal_.TextsOf(changes[1]).before, "Дерево."_cp);
}

TEST(ChangeJournalMigration, AFileMadeBeforeTheJournalGetsItsTablesWhenOpened) {
  // A program folder whose database was written by the build before the journal.
  const std::string folder = testing::NewTestFolder("before_journal");
  // The folder must exist before the copy, as copy_file does not create it.
  std::filesystem::create_directories(folder + "DB");
  // The test writes to the database, so it works on a copy and the file in the source tree stays
  // as it is.
  std::filesystem::copy_file(std::filesystem::path(KALVORO_SOURCE_DIR) / "client/store/test_data/before_journal.db",
                             DatabaseFileOf(folder));
  testing::RecordingReporter reporter;
  Store store(DatabaseFileOf(folder), reporter);
  const int articles = store.CountRecords();
  EXPECT_EQ(articles, 5);
  ChangeJournal journal(store);
  EXPECT_TRUE(journal.Runs().empty());
  const int64_t run = journal.BeginRun(RunKind::kSync, false);
  // Read with its text and before the deletion, because Record compresses `before->text`.
  const std::optional<Article> first = store.ArticlesFromId(0, 1, WithText::kYes).at(0);
  {
    WriteTransaction transaction(store);
    store.DeleteArticle(first->id);
    journal.Record(run, first, std::nullopt);
    transaction.Commit();
  }
  journal.EndRun(run, RunEnd::kCompleted, "", std::nullopt);
  EXPECT_EQ(journal.Runs().at(0).deleted, 1);
  // The article is gone from the store by now, so this text can only come from the journal row.
  EXPECT_EQ(journal.TextsOf(journal.Changes(run).at(0)).before, first->text);
}

}  // namespace
}  // namespace kalvoro
