/*
 * Checks the record store against real SQLite files in folders made for the tests. A test usually
 * fills a folder with string records, opens a store on its database, and compares what the store
 * returns with typed articles and pictures. Where it matters what has reached the file, a second
 * raw connection asks, and that one sees committed rows only. The first tests cover lookups, scans
 * and counts; the later ones cover writes, nested transactions, failures in the middle of a write,
 * and the indexes and journal mode that change while a store is being filled. Writes need an open
 * transaction, and a commit makes them visible outside.
 */
#include "store/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>

#include "store/article_fields.h"
#include "store/bulk_insert.h"
#include "text/cp1251_literal.h"
#include "store/database.h"
#include "text/error.h"
#include "store/sql_access.h"
#include "store/statement.h"
#include "store/store_test_util.h"
#include "testing/database_probes.h"
#include "store/database_file.h"
#include "store/finish_indexes.h"

namespace kalvoro {
namespace {

using namespace literals;
using namespace testing;

// Runs SQL on a second connection to the file (what another program sees).
void ExecOn(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // ASSERT_EQ returns from this helper only, which is why it is void. The calling test records the
  // failure and goes on.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

// Gives the first column of the first row, or -1 when there is none. A query that fails to prepare
// leaves a null statement, whose step is no SQLITE_ROW, so a broken query gives -1 too and cannot
// pass for a count of 0.
int64_t CountOn(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr);
  const int64_t value = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int64(query, 0) : -1;
  sqlite3_finalize(query);
  sqlite3_close(db);
  return value;
}

// Leaves the redirect and the author at their defaults and derives the text from the id ("text 5"
// for 5), so a mix-up between records shows. The version is 1 unless given, whereas ArticleRecord
// makes it equal to the id.
Article MakeArticle(int64_t id, std::string_view title, int64_t version = 1) {
  Article article;
  article.id = id;
  article.version = version;
  article.title = std::string(title);
  article.time = "2020-01-01 00:00";
  article.status = "1";
  article.prefix_type = 0;
  article.text = "text " + std::to_string(id);
  return article;
}

// Keeps the order of the articles, so comparing the result checks the sorting as well as the
// choice of records.
std::vector<int64_t> Ids(const std::vector<Article>& articles) {
  std::vector<int64_t> ids;
  for (const Article& article : articles) ids.push_back(article.id);
  return ids;
}

TEST(StoreTest, EmptyTablesAnswerNeutrally) {
  RecordingReporter reporter;
  Store store(DatabaseFileOf(MakeProgramFolder()), reporter);
  EXPECT_FALSE(store.FindByTitle("ПРИМЕР"_cp));
  EXPECT_FALSE(store.IdOfTitle("ПРИМЕР"_cp));
  EXPECT_FALSE(store.TitleExists("ПРИМЕР"_cp));
  EXPECT_FALSE(store.ById(1));
  // The time is text, so the answer for an empty table is the string "0", not an empty one.
  EXPECT_EQ(store.LastEditTime(), "0");
  EXPECT_EQ(store.LastVersion(), 0);
  EXPECT_EQ(store.LastPictureId(true), 0);
  EXPECT_EQ(store.LastPictureId(false), 0);
  EXPECT_EQ(store.CountArticles(), 0);
  EXPECT_EQ(store.CountRecords(), 0);
  EXPECT_EQ(store.CountPictures(), 0);
  EXPECT_TRUE(store.ArticlesFromId(0, 10, WithText::kNo).empty());
  EXPECT_TRUE(store.ReadWordList(WordOrder::kByTitle).titles.empty());
  EXPECT_TRUE(store.AllTitles().empty());
}

TEST(StoreTest, MissingFileOrTableIsRefused) {
  RecordingReporter reporter;
  const std::string folder = MakeProgramFolder();
  // The first open must fail on a database that lacks one table, the second on a path with no
  // file. The last check matters because a plain sqlite3_open would create the missing file.
  ExecOn(DatabaseFileOf(folder), "DROP TABLE article_texts");
  EXPECT_THROW(Store(DatabaseFileOf(folder), reporter), Error);
  EXPECT_THROW(Store(folder + "DB/none.db", reporter), Error);
  EXPECT_FALSE(std::filesystem::exists(folder + "DB/none.db"));
}

TEST(StoreTest, TitleLookupsDropAnchorsAndFoldCaseWithYoApart) {
  RecordingReporter reporter;
  Store store(DatabaseFileOf(MakeProgramFolder({ArticleRecord(1, "АИСТ"_cp), ArticleRecord(7, "ПРИМЕР"_cp), ArticleRecord(8, "ЕЖ"_cp),
                                            ArticleRecord(9, "ЁЖ"_cp), ArticleRecord(3, "ПРИМЕР"_cp)})),
              reporter);
  struct Case {
    std::string title;
    int64_t id;  // 0: not found
  };
  // ПРИМЕР is stored under 7 and 3, and the lookup gives 3, although 7 is listed first. Only a
  // lowercase "#s" starts an anchor: "Пример#s3" is looked up as "Пример", while "ПРИМЕР#S3" stays
  // whole and finds nothing. A title that begins with the anchor leaves nothing to look for, and a
  // trailing space counts as part of the title.
  const Case find_cases[] = {
      {Cp("Пример#s3"_cp), 3}, {Cp("пример"_cp), 3}, {Cp("ПРИМЕР"_cp), 3}, {Cp("#sПРИМЕР"_cp), 0},
      {Cp("ПРИМЕ"_cp), 0},     {Cp("ПРИМЕР "_cp), 0}, {Cp("ПРИМЕР#S3"_cp), 0}, {Cp("ёж"_cp), 9},
      {Cp("еж"_cp), 8},        {Cp("Ёж#s1"_cp), 9},
  };
  for (const auto& c : find_cases) {
    const std::optional<Article> found = store.FindByTitle(c.title);
    // No record here has id 0, so 0 can stand for "not found" in both lookups.
    EXPECT_EQ(found ? found->id : 0, c.id) << c.title;
    EXPECT_EQ(store.IdOfTitle(c.title).value_or(0), c.id) << c.title;
  }
  struct ExistsCase {
    std::string title;
    bool found;
  };
  // TitleExists drops the anchor too, even one without a number ("ЕЖ#s"), but it compares case
  // exactly: "пример" is not found, though FindByTitle finds it.
  const ExistsCase exists_cases[] = {{Cp("ПРИМЕР"_cp), true}, {Cp("ПРИМЕР#s12"_cp), true},
                                     {Cp("пример"_cp), false}, {Cp("#s1"_cp), false},
                                     {Cp("ЁЖ"_cp), true},      {Cp("ЕЖ#s"_cp), true}};
  for (const auto& c : exists_cases) EXPECT_EQ(store.TitleExists(c.title), c.found) << c.title;
}

TEST(StoreTest, FieldsReadTyped) {
  Record record = ArticleRecord(5, "ПРИМЕР"_cp, "2006-03-05 14:20");
  record[kArticleVer] = "12";
  record[kArticleRedirect] = "1";
  record[kArticlePrefixType] = "3";
  record[kArticleAuthor] = Cp("Автор"_cp);
  // The empty strings show what absent fields become: an empty prefix type is read as nullopt, not
  // as 0, while the time, status, author and text stay empty strings.
  Record bare = {"6", "2", "0", Cp("ГОЛАЯ"_cp), "", "", "", "", ""};
  RecordingReporter reporter;
  Store store(DatabaseFileOf(MakeProgramFolder({record, bare})), reporter);
  Article expected{5, 12, true, Cp("ПРИМЕР"_cp), "2006-03-05 14:20", "1", 3, Cp("Автор"_cp), "text 5"};
  EXPECT_EQ(store.ById(5), expected);
  // Without its text an article differs in that one field only; the rest must still be read.
  expected.text.clear();
  EXPECT_EQ(store.ById(5, WithText::kNo), expected);
  EXPECT_EQ(store.ById(6), (Article{6, 2, false, Cp("ГОЛАЯ"_cp), "", "", std::nullopt, "", ""}));
}

TEST(StoreTest, ScansGoInPagesFromAKey) {
  std::vector<Record> records;
  for (int id : {4, 1, 9, 7, 3}) {
    Record record = ArticleRecord(id, Cp("Т"_cp) + std::to_string(id));
    record[kArticleVer] = std::to_string(10 - id % 3);  // 1:9 4:9 7:9 3:10 9:10
    records.push_back(record);
  }
  RecordingReporter reporter;
  Store store(DatabaseFileOf(MakeProgramFolder(records)), reporter);
  EXPECT_EQ(Ids(store.ArticlesFromId(0, 3, WithText::kNo)), (std::vector<int64_t>{1, 3, 4}));
  EXPECT_EQ(Ids(store.ArticlesFromId(5, 3, WithText::kYes)), (std::vector<int64_t>{7, 9}));
  // The start is a pair of version and id, and the page is sorted by version, then id. Version 9
  // belongs to 1, 4 and 7, so a page of two stops at 4.
  EXPECT_EQ(Ids(store.ArticlesFromVersion(9, 0, 2, WithText::kNo)), (std::vector<int64_t>{1, 4}));
  // The id bound applies only within the starting version. From (9, 5) come 7 of version 9, then 3
  // and 9 of version 10; 3 is below 5 but has a higher version.
  EXPECT_EQ(Ids(store.ArticlesFromVersion(9, 5, 9, WithText::kNo)), (std::vector<int64_t>{7, 3, 9}));
  EXPECT_EQ(store.ArticlesFromVersion(10, 0, 1, WithText::kYes).front().text, "text 3");
  EXPECT_EQ(store.CountArticlesFromVersion(10), 2);
  EXPECT_EQ(store.CountArticlesBelow(7), 3);
  // The lower bound is included: 3, 4 and 7 lie between 3 and 8.
  EXPECT_EQ(store.CountArticlesBetween(3, 8), 3);
  EXPECT_EQ(store.LastVersion(), 10);
}

TEST(StoreTest, WordListInEitherOrderLeavesOutSpecialPages) {
  Record redirect = ArticleRecord(2, "ЁЖ"_cp, "2020-01-03 00:00");
  redirect[kArticleRedirect] = "1";
  Record date = ArticleRecord(3, "1 ЯНВАРЯ"_cp, "2020-01-05 00:00");
  date[kArticlePrefixType] = "1";
  RecordingReporter reporter;
  Store store(DatabaseFileOf(MakeProgramFolder({ArticleRecord(1, "ЕЛЬ"_cp, "2020-01-02 00:00"), redirect, date,
                                            ArticleRecord(4, "ЕЖ"_cp, "2020-01-01 00:00")})),
              reporter);
  const WordList by_title = store.ReadWordList(WordOrder::kByTitle);
  // Ё sorts as Е, with Е first when nothing else differs: ЕЖ, ЁЖ, then ЕЛЬ, since Ж precedes Л.
  // Plain cp1251 byte order would put ЁЖ first, because Ё lies below А there. The redirect stays
  // in the list with its flag set, and the record with prefix type 1 is left out.
  EXPECT_EQ(by_title.titles, (std::vector<std::string>{Cp("ЕЖ"_cp), Cp("ЁЖ"_cp), Cp("ЕЛЬ"_cp)}));
  EXPECT_EQ(by_title.redirects, (std::vector<bool>{false, true, false}));
  const WordList by_time = store.ReadWordList(WordOrder::kByTimeDesc);
  EXPECT_EQ(by_time.titles, (std::vector<std::string>{Cp("ЁЖ"_cp), Cp("ЕЛЬ"_cp), Cp("ЕЖ"_cp)}));
  EXPECT_EQ(store.AllTitles(), (std::vector<std::string>{Cp("1 ЯНВАРЯ"_cp), Cp("ЕЖ"_cp), Cp("ЁЖ"_cp), Cp("ЕЛЬ"_cp)}));
  EXPECT_EQ(store.CountWordList(), 3);
  EXPECT_EQ(store.CountArticles(), 3);
  EXPECT_EQ(store.CountRecords(), 4);
  // The latest time is that of the record left out of the word list, so the edit time takes in
  // every record.
  EXPECT_EQ(store.LastEditTime(), "2020-01-05 00:00");
}

TEST(StoreTest, PictureLookupsAndTheDownloadedFilter) {
  const std::vector<Record> pictures = {
      {"3", "abc", Cp("Три"_cp), "", "2001-01-01 00:00", "True"},
      {"8", "abc", Cp("Восемь"_cp), "", "2001-01-01 00:00", "False"},
      {"9", "xyz", Cp("Девять"_cp), "", "2000-01-01 00:00", ""},
  };
  RecordingReporter reporter;
  Store store(DatabaseFileOf(MakeProgramFolder({}, pictures)), reporter);
  // With the filter on, 8 (not loaded) and 9 (no value) are both passed over, and 3 is the highest
  // id left. Without it the answer is 9. The missing value stays distinct from false when the
  // picture is read.
  EXPECT_EQ(store.LastPictureId(true), 3);
  EXPECT_EQ(store.LastPictureId(false), 9);
  EXPECT_EQ(store.PictureById(8), (Picture{8, "abc", Cp("Восемь"_cp), "", "2001-01-01 00:00", false}));
  EXPECT_EQ(store.PictureById(9)->loaded, std::nullopt);
  EXPECT_FALSE(store.PictureById(4));
  std::vector<int64_t> ids;
  for (const Picture& picture : store.PicturesFromId(4, 5)) ids.push_back(picture.id);
  EXPECT_EQ(ids, (std::vector<int64_t>{8, 9}));
  EXPECT_EQ(store.CountPicturesFrom(4), 2);
  EXPECT_EQ(store.CountPicturesBelow(9), 2);
}

TEST(StoreTest, UpsertStoresEveryFieldAndMovesTheTitleInTheOrder) {
  RecordingReporter reporter;
  const std::string folder = MakeProgramFolder({ArticleRecord(1, "Б"_cp), ArticleRecord(2, "В"_cp)});
  Store store(DatabaseFileOf(folder), reporter);
  Article changed = MakeArticle(2, Cp("А"_cp), 7);
  // Raw bytes at the end of the text: 0xFF is a letter in cp1251 but cannot occur in UTF-8, and
  // 0x01 is a control character. Both must come back unchanged.
  changed.text = Cp("Ёлка "_cp) + "\xff\x01";
  changed.prefix_type.reset();
  changed.status.clear();
  Article added = MakeArticle(5, Cp("Я"_cp), 8);
  added.redirect = true;
  {
    WriteTransaction transaction(store);
    store.Upsert(changed);
    store.Upsert(added);
    transaction.Commit();
  }
  EXPECT_EQ(store.ById(2), changed);
  EXPECT_EQ(store.ById(5), added);
  // Article 2 was В and is now А, so it moves ahead of Б and the old title is gone from the order.
  EXPECT_EQ(store.AllTitles(), (std::vector<std::string>{Cp("А"_cp), Cp("Б"_cp), Cp("Я"_cp)}));
  // An empty text is stored as a missing value, as it always was.
  EXPECT_EQ(CountOn(DatabaseFileOf(folder), "SELECT count(*) FROM articles WHERE id = 2 AND status IS NULL"), 1);
  EXPECT_EQ(CountOn(DatabaseFileOf(folder), "SELECT count(*) FROM articles WHERE redirect = '1'"), 1);
  EXPECT_TRUE(reporter.messages.empty());
}

TEST(StoreTest, EveryByteValueSurvivesStorage) {
  std::string all_bytes;
  // Starts at 1, so the zero byte is not among the values. 0x98, to which cp1251 assigns no
  // character, is, and it must come back like the others.
  for (int b = 1; b < 256; ++b) all_bytes += static_cast<char>(b);
  RecordingReporter reporter;
  Store store(DatabaseFileOf(MakeProgramFolder()), reporter);
  Article article = MakeArticle(1, "А"_cp);
  article.text = all_bytes;
  article.author = all_bytes;
  const Picture picture{2, all_bytes, all_bytes, all_bytes, "2001-01-01 00:00", true};
  WriteTransaction transaction(store);
  store.Upsert(article);
  store.Upsert(picture);
  transaction.Commit();
  EXPECT_EQ(store.ById(1), article);
  EXPECT_EQ(store.PictureById(2), picture);
}

TEST(StoreTest, ABulkLoadRefusesATakenId) {
  const std::string folder = NewTestFolder("bulk");
  Database database = Database::Create(folder + "kalvoro.db");
  BulkInsert insert(database);
  insert.Add(MakeArticle(1, "А"_cp));
  EXPECT_THROW(insert.Add(MakeArticle(1, "Б"_cp)), Error);
  // Articles and pictures have separate ids: picture 1 is accepted although article 1 has just
  // been added.
  insert.Add(Picture{1, "abc", "", "", "", std::nullopt});
  EXPECT_THROW(insert.Add(Picture{1, "xyz", "", "", "", true}), Error);
}

TEST(StoreTest, AnInsertOverATakenIdIsRefusedAndChangesNothing) {
  RecordingReporter reporter;
  const std::string folder = MakeProgramFolder({ArticleRecord(1, "Б"_cp)});
  Store store(DatabaseFileOf(folder), reporter);
  const std::optional<Article> stored = store.ById(1);
  const Article added = MakeArticle(2, "В"_cp);
  WriteTransaction transaction(store);
  // Insert takes the record for new without looking, so no savepoint is made. The article row
  // fails before it is marked as written, so the undo step, which deletes by id, does not run; if
  // it did, it would remove the stored article 1.
  EXPECT_THROW(store.Insert(MakeArticle(1, "А"_cp)), Error);
  store.Insert(added);
  transaction.Commit();
  EXPECT_EQ(store.ById(1), stored);
  EXPECT_EQ(store.ById(2), added);
  // One text for each of articles 1 and 2: the refused insert has left none behind.
  EXPECT_EQ(CountOn(DatabaseFileOf(folder), "SELECT count(*) FROM article_texts"), 2);
  EXPECT_TRUE(reporter.messages.empty());
}

TEST(StoreTest, DeletingTheLastRecordLeavesAnEmptyTable) {
  RecordingReporter reporter;
  const std::string folder = MakeProgramFolder({ArticleRecord(1, "А"_cp)}, {{"4", "abc", "", "", "", "1"}});
  Store store(DatabaseFileOf(folder), reporter);
  WriteTransaction transaction(store);
  store.DeleteArticle(1);
  store.DeletePicture(4);
  // A delete treats its record as existing without a lookup, so the statements run for 99 as well
  // and match no rows.
  store.DeleteArticle(99);  // nothing there: nothing to do
  transaction.Commit();
  EXPECT_EQ(store.CountRecords(), 0);
  EXPECT_EQ(store.CountPictures(), 0);
  EXPECT_FALSE(store.FindByTitle("А"_cp));
  EXPECT_EQ(CountOn(DatabaseFileOf(folder), "SELECT count(*) FROM article_texts"), 0);
}

TEST(StoreTest, WritesNeedATransactionAndUncommittedOnesRollBack) {
  RecordingReporter reporter;
  const std::string folder = MakeProgramFolder();
  Store store(DatabaseFileOf(folder), reporter);
  // The store checks for a transaction before it runs any SQL, so this write fails instead of
  // committing on its own.
  EXPECT_THROW(store.Upsert(MakeArticle(1, "А"_cp)), Error);
  {
    WriteTransaction outer(store);
    store.Upsert(MakeArticle(1, "А"_cp));
    {
      // Inside another transaction this one is only a savepoint. Leaving the scope without Commit
      // rolls back to it and keeps record 1, which was written before it.
      WriteTransaction inner(store);
      store.Upsert(MakeArticle(2, "Б"_cp));
    }  // not committed: only the inner record goes
    {
      WriteTransaction inner(store);
      store.Upsert(MakeArticle(3, "В"_cp));
      inner.Commit();
    }
    EXPECT_EQ(CountOn(DatabaseFileOf(folder), "SELECT count(*) FROM articles"), 0);  // nothing flushed yet
    outer.Commit();
  }
  // The remaining ids are joined without a separator and read as a number: 1 and 3 give 13. Had
  // record 2 survived, the result would be 123.
  EXPECT_EQ(CountOn(DatabaseFileOf(folder), "SELECT group_concat(id, '') FROM (SELECT id FROM articles ORDER BY id)"), 13);
  {
    WriteTransaction dropped(store);
    store.DeleteArticle(1);
  }
  EXPECT_TRUE(store.ById(1));
}

// However its scope is left, with a statement still reading, a read
// transaction leaves its connection without a transaction: a write can begin.
TEST(StoreTest, AReadTransactionEndsHoweverItsScopeIsLeft) {
  struct Case {
    const char* how;
    std::function<void(Database&)> leave;
  };
  const std::vector<Case> cases = {
      {"an exception", [](Database&) { throw Error("stopped"); }},
      {"an interrupt from another thread as it ends", [](Database& database) { database.Interrupt(); }},
      {"an interrupted statement",
       [](Database& database) {
         // The first statement is still reading, so the interrupt stays in force and also fails
         // the count started after it. The error then leaves the scope as an exception.
         database.Interrupt();
         Statement(database, "SELECT count(*) FROM articles").Step();
       }},
  };
  const std::string folder = MakeProgramFolder({ArticleRecord(1, "А"_cp), ArticleRecord(2, "Б"_cp)});
  for (const Case& c : cases) {
    Database database = Database::Open(DatabaseFileOf(folder));
    // Declared outside the transaction's scope so that it outlives it. With two articles and one
    // step taken it is still under way when the transaction ends, and the end has to reset it.
    Statement reading(database, "SELECT id FROM articles");
    try {
      ReadTransaction transaction(database);
      ASSERT_TRUE(reading.Step());
      c.leave(database);
    } catch (const Error&) {
    }
    EXPECT_FALSE(database.InTransaction()) << c.how;
    // BEGIN fails on a connection that already has a transaction, so this shows that the read
    // transaction is really gone.
    EXPECT_NO_THROW(WriteTransaction(database).Commit()) << c.how;
  }
}

}  // namespace

// Stands for a full disk: the store's file cannot grow beyond the pages it has.
class StoreTestPeer {
 public:
  static void FillDisk(Store& store) {
    Statement pages(*store.database_, "PRAGMA page_count");
    ASSERT_TRUE(pages.Step());
    // The limit belongs to this connection and is not kept in the file, so it has to be set on the
    // store's own connection. Writes that fit into the existing pages still succeed.
    SqlAccess::Exec(*store.database_, "PRAGMA max_page_count = " + std::to_string(pages.ColumnInteger(0)));
  }
};

namespace {

TEST(StoreTest, ARecordThatCannotReachTheDiskIsReportedAndTheRunGoesOn) {
  RecordingReporter reporter;
  const std::string folder = MakeProgramFolder({ArticleRecord(1, "А"_cp)});
  Store store(DatabaseFileOf(folder), reporter);
  StoreTestPeer::FillDisk(store);
  {
    WriteTransaction transaction(store);
    for (int id : {10, 11}) {
      Article big = MakeArticle(id, "БОЛЬШАЯ"_cp);
      // Too long for the space left in the present pages, so storing the text asks for new ones
      // and meets the limit.
      big.text = std::string(200000, 'x');
      store.Upsert(big);
    }
    // The records before the failure went with the transaction: no resume
    // point may be stored after it.
    try {
      // Upsert has reported the full disk without throwing, so the caller learns only here that
      // the transaction is lost. Commit finds the connection without a transaction and throws the
      // message for a full disk.
      transaction.Commit();
      ADD_FAILURE() << "the commit succeeded";
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()), Cp("Ошибка! Не хватает места на диске"_cp));
    }
  }
  // One report for each of the two failed writes. The failed commit throws its message and does
  // not report it.
  const std::vector<std::string> expected(2, Cp("Ошибка! Не хватает места на диске"_cp));
  EXPECT_EQ(reporter.messages, expected);
  EXPECT_FALSE(store.ById(10));
  EXPECT_FALSE(store.ById(11));
  EXPECT_TRUE(store.FindByTitle("А"_cp));
}

TEST(StoreTest, ANewRecordWhoseTextFailsLeavesNoRowAndTheTransactionGoesOn) {
  RecordingReporter reporter;
  const std::string folder = MakeProgramFolder({ArticleRecord(1, "А"_cp)});
  // A text left behind without its article: a new article 10 gets its row, not its text.
  ExecOn(DatabaseFileOf(folder), "INSERT INTO article_texts (id, text) VALUES (10, 'orphan')");
  Store store(DatabaseFileOf(folder), reporter);
  WriteTransaction transaction(store);
  // The existence check looks at articles only, so 10 passes for new and gets no savepoint. Its
  // row goes in, its text meets the taken id, and the undo step deletes the row again. This is no
  // disk failure, so it is thrown and not reported.
  EXPECT_THROW(store.Upsert(MakeArticle(10, "НОВАЯ"_cp)), Error);
  store.Upsert(MakeArticle(11, "ДРУГАЯ"_cp));
  transaction.Commit();
  EXPECT_EQ(CountOn(DatabaseFileOf(folder), "SELECT count(*) FROM articles WHERE id = 10"), 0);
  // The undo removes the article row only; the text that was there before stays.
  EXPECT_EQ(CountOn(DatabaseFileOf(folder), "SELECT count(*) FROM article_texts WHERE id = 10"), 1);
  EXPECT_EQ(CountOn(DatabaseFileOf(folder), "SELECT count(*) FROM articles JOIN article_texts USING (id) WHERE id = 11"), 1);
}

TEST(StoreTest, ALostTableIsReported) {
  RecordingReporter reporter;
  const std::string folder = MakeProgramFolder();
  Store store(DatabaseFileOf(folder), reporter);
  ExecOn(DatabaseFileOf(folder), "DROP TABLE pictures");
  WriteTransaction transaction(store);
  // The lookup that decides between insert and update already fails on the missing table. It runs
  // inside the guarded part of the write, so the failure is reported and Upsert returns normally.
  store.Upsert(Picture{5, "abc", "", "", "", true});
  EXPECT_EQ(reporter.messages,
            std::vector<std::string>{Cp("Ошибка при записи буферов на диск! Сообщите разработчику."_cp)});
}

TEST(StoreTest, ACommittedRecordIsInTheFile) {
  RecordingReporter reporter;
  const std::string folder = MakeProgramFolder();
  Store store(DatabaseFileOf(folder), reporter);
  WriteTransaction transaction(store);
  store.Upsert(MakeArticle(5, "НОВАЯ"_cp));
  transaction.Commit();
  // The title here has no _cp: the file is queried with plain text, as another program would do
  // it, and not with the cp1251 bytes the store takes.
  EXPECT_EQ(CountOn(DatabaseFileOf(folder), "SELECT count(*) FROM articles WHERE title = 'НОВАЯ'"), 1);
}

TEST(StoreTest, TitleIndexesAStoppedFillLeftOutAreMadeByRestoreNotByOpening) {
  RecordingReporter reporter;
  const std::string folder = MakeProgramFolder();
  {
    Store store(DatabaseFileOf(folder), reporter);
    store.DeferTitleIndexes();
    WriteTransaction transaction(store);
    store.Upsert(MakeArticle(5, "НОВАЯ"_cp));
    transaction.Commit();
    // The lookup gives the right answer without the title indexes too; they affect its speed, not
    // its result.
    EXPECT_EQ(store.IdOfTitle("новая"_cp), 5);
  }
  // The fill stopped before it made them; a store opened (for reading, on any
  // thread) writes nothing.
  Store reopened(DatabaseFileOf(folder), reporter);
  EXPECT_EQ(IndexNames(DatabaseFileOf(folder)), kIndexNamesWhileFilling);
  EXPECT_TRUE(reopened.LacksIndexes());

  EXPECT_TRUE(reopened.RestoreIndexes());
  EXPECT_EQ(IndexNames(DatabaseFileOf(folder)), kAllIndexNames);
  EXPECT_FALSE(reopened.LacksIndexes());
  EXPECT_EQ(reopened.IdOfTitle("новая"_cp), 5);
}

TEST(StoreTest, RestoreLeavesTheIndexesWhenAnotherProgramHoldsTheFile) {
  RecordingReporter reporter;
  const std::string folder = MakeProgramFolder();
  Store store(DatabaseFileOf(folder), reporter);
  // Comes before the other connection takes its lock, since dropping the indexes is itself a
  // write.
  store.DeferTitleIndexes();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(DatabaseFileOf(folder).c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once. With a rollback journal others can still read, so the
  // index names can be queried while the lock is held.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  EXPECT_FALSE(store.RestoreIndexes());  // after the store's wait for the lock
  EXPECT_EQ(IndexNames(DatabaseFileOf(folder)), kIndexNamesWhileFilling);

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // A refused attempt changes nothing in the indexes, so the same call can be repeated once the
  // lock is free.
  EXPECT_TRUE(store.RestoreIndexes());
  EXPECT_EQ(IndexNames(DatabaseFileOf(folder)), kAllIndexNames);
}

// The full-text build runs while the fill's rollback journal is kept and the
// title indexes are still missing; they are made after it, however it ends.
TEST(StoreTest, FinishingIndexesBuildsTheTextIndexFirstThenMakesTheTitleIndexes) {
  for (const bool build_throws : {false, true}) {
    SCOPED_TRACE(build_throws ? "the build throws" : "the build completes");
    RecordingReporter reporter;
    const std::string path = DatabaseFileOf(MakeProgramFolder());
    Store store(path, reporter);
    store.DeferTitleIndexes();
    int journal_while_building = 0;
    std::vector<std::string> indexes_while_building;
    std::vector<std::string> notices;
    const auto finish = [&] {
      // The state is recorded before the throw, so the checks below hold for both rounds.
      FinishIndexes(store, [&] {
        journal_while_building = JournalOf(path);
        indexes_while_building = IndexNames(path);
        if (build_throws) throw Error("stopped");
      }, {[&] { notices.push_back("making"); }, [&] { notices.push_back("postponed"); }});
    };
    // The build's exception must reach the caller, and the title indexes must exist by then all
    // the same.
    if (build_throws)
      EXPECT_THROW(finish(), Error);
    else
      finish();
    EXPECT_EQ(journal_while_building, kRollbackJournal);
    EXPECT_EQ(indexes_while_building, kIndexNamesWhileFilling);
    // Nothing else holds the file, so only the first notice is given and the second one is not.
    EXPECT_EQ(notices, std::vector<std::string>{"making"});
    EXPECT_EQ(IndexNames(path), kAllIndexNames);
    EXPECT_EQ(JournalOf(path), kWriteAheadLog);
  }
}

TEST(StoreTest, AFillWritesThroughARollbackJournalThatReadersOnOtherConnectionsLeaveAlone) {
  RecordingReporter reporter;
  const std::string folder = MakeProgramFolder();
  const std::string path = DatabaseFileOf(folder);
  Store store(path, reporter);
  EXPECT_EQ(JournalOf(path), kWriteAheadLog);
  // Called before a transaction is opened, because SQLite cannot switch the journal mode into or
  // out of the write-ahead log inside one.
  store.DeferTitleIndexes();
  EXPECT_EQ(JournalOf(path), kRollbackJournal);
  {
    WriteTransaction transaction(store);
    store.Upsert(MakeArticle(5, "НОВАЯ"_cp));
    // Another connection opens the file in the middle of a fill and reads what was committed.
    Database reader = Database::Open(path);
    // Opening the second connection must not put the file back on the write-ahead log while the
    // fill is under way.
    EXPECT_EQ(JournalOf(path), kRollbackJournal);
    EXPECT_EQ(CountOn(path, "SELECT count(*) FROM articles"), 0);
    transaction.Commit();
  }
  EXPECT_EQ(CountOn(path, "SELECT count(*) FROM articles"), 1);
  // Ends the fill: the missing indexes are made and the journal goes back to the write-ahead log.
  store.RestoreIndexes();
  EXPECT_EQ(JournalOf(path), kWriteAheadLog);
  EXPECT_EQ(IndexNames(path), kAllIndexNames);
  EXPECT_EQ(store.IdOfTitle("новая"_cp), 5);
}

}  // namespace
}  // namespace kalvoro
