#include "store/program_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "store/article_fields.h"
#include "text/cp1251_literal.h"
#include "store/database.h"
#include "text/error.h"
#include "store/store_test_util.h"

namespace kalvoro {
namespace {

using namespace literals;
using namespace testing;

TEST(DataTest, EmptyTablesGiveNeutralEditionValues) {
  RecordingReporter reporter;
  ProgramFolder data(MakeProgramFolder(), reporter);
  EXPECT_EQ(data.EditionText(), "---");
  EXPECT_EQ(data.ArticleCount(), 0);
  EXPECT_EQ(data.LastEditTime(), "0");
  EXPECT_EQ(data.LastVersion(), "0");
  EXPECT_EQ(data.LastPictureId(true), "0");
  EXPECT_EQ(data.LastPictureId(false), "0");
  EXPECT_TRUE(data.tblMain().Eof());
  EXPECT_TRUE(data.tblMain().Bof());
  EXPECT_EQ(data.tblSlovnik().RecordCount(), 0);
}

TEST(DataTest, FoldersEndWithSeparatorAndCacheIsCreatedOnce) {
  const std::string app = MakeProgramFolder();
  const std::string without_separator = app.substr(0, app.size() - 1);
  RecordingReporter reporter;
  {
    ProgramFolder data(without_separator, reporter);
    EXPECT_EQ(data.AppFolder(), app);
    EXPECT_EQ(data.DbFolder(), app + "DB/");
    EXPECT_EQ(data.ImagesFolder(), app + "Images/");
    EXPECT_EQ(data.CacheFolder(), app + "Cache/");
    EXPECT_TRUE(std::filesystem::is_directory(app + "Cache"));
  }
  std::ofstream(app + "Cache/page.html") << "kept";
  ProgramFolder again(app, reporter);
  EXPECT_TRUE(std::filesystem::exists(app + "Cache/page.html"));
}

TEST(DataTest, CacheFolderThatCannotBeMadeStopsStartUp) {
  const std::string app = MakeProgramFolder();
  std::ofstream(app + "Cache") << "a file where the folder belongs";
  RecordingReporter reporter;
  try {
    ProgramFolder data(app, reporter);
    FAIL() << "start-up went on";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()), std::string("Не могу создать каталог "_cp) + app + "Cache/");
  }
}

TEST(DataTest, MissingDatabaseStopsStartUp) {
  const std::string app = MakeProgramFolder();
  std::filesystem::remove(app + "DB/kalvoro.db");
  RecordingReporter reporter;
  EXPECT_THROW(ProgramFolder(app, reporter), Error);
  EXPECT_FALSE(std::filesystem::exists(app + "DB/kalvoro.db"));
}

TEST(DataTest, CountsLeaveOutRedirectsAndWordListLeavesOutSpecialPages) {
  Record redirect = ArticleRecord(2, "РЕДИРЕКТ"_cp);
  redirect[kArticleRedirect] = "1";
  Record date = ArticleRecord(3, "1 ЯНВАРЯ"_cp);
  date[kArticlePrefixType] = "1";
  RecordingReporter reporter;
  ProgramFolder data(MakeProgramFolder({ArticleRecord(1, "АИСТ"_cp), redirect, date}), reporter);
  EXPECT_EQ(data.ArticleCount(), 2);
  EXPECT_EQ(data.tblMain().RecordCount(), 3);
  EXPECT_EQ(data.tblSlovnik().RecordCount(), 2);
  EXPECT_FALSE(data.tblSlovnik().Locate("TITLE", "1 ЯНВАРЯ"_cp));
}

TEST(DataTest, EditionComesFromNewestEditAndHighestVersion) {
  Record newest = ArticleRecord(5, "Б"_cp, "2006-03-05 14:20");
  newest[kArticleVer] = "3";
  Record highest = ArticleRecord(4, "В"_cp, "2001-01-01 00:00");
  highest[kArticleVer] = "40";
  RecordingReporter reporter;
  ProgramFolder data(MakeProgramFolder({ArticleRecord(1, "А"_cp, "2006-03-05 14:19"), newest, highest}), reporter);
  EXPECT_EQ(data.LastEditTime(), "2006-03-05 14:20");
  EXPECT_EQ(data.EditionText(), "05.03.2006 14:20");
  EXPECT_EQ(data.LastVersion(), "40");
  EXPECT_EQ(data.tblMain().GetIndex().index_name, kIndexTitle);
}

TEST(DataTest, LastPictureIdCountsOnlyLoadedAndRestoresOrderAndFilter) {
  const std::vector<Record> pictures = {
      {"3", "abc", "Три", "", "2001-01-01 00:00", "True"},
      {"8", "abc", "Восемь", "", "2001-01-01 00:00", "False"},
      {"9", "xyz", "Девять", "", "2000-01-01 00:00", ""},
  };
  RecordingReporter reporter;
  ProgramFolder data(MakeProgramFolder({}, pictures), reporter);
  Cursor& pictures_cursor = data.tblPictures();
  pictures_cursor.SetIndexName(kIndexPictureTime);
  pictures_cursor.SetFilter("FOLDER = 'abc'");
  pictures_cursor.SetFiltered(true);
  EXPECT_EQ(data.LastPictureId(true), "3");
  // Without only-loaded the filter in force stays in force.
  EXPECT_EQ(data.LastPictureId(false), "8");
  EXPECT_EQ(pictures_cursor.GetIndex().index_name, kIndexPictureTime);
  EXPECT_EQ(pictures_cursor.Filter(), "FOLDER = 'abc'");
  EXPECT_TRUE(pictures_cursor.Filtered());
  EXPECT_EQ(pictures_cursor.RecordCount(), 2);
  pictures_cursor.SetFiltered(false);
  EXPECT_EQ(data.LastPictureId(true), "3");
  EXPECT_EQ(data.LastPictureId(false), "9");
  EXPECT_FALSE(pictures_cursor.Filtered());
  EXPECT_EQ(pictures_cursor.RecordCount(), 3);
}

TEST(DataTest, PicturePathsAndCaptions) {
  const std::vector<Record> pictures = {
      {"42", "abc", Cp("Подпись"_cp), "", "2001-01-01 00:00", "True"},
      {"43", "..", Cp("Чужая"_cp), "", "2001-01-01 00:00", "True"},
  };
  RecordingReporter reporter;
  const std::string app = MakeProgramFolder({}, pictures);
  ProgramFolder data(app, reporter);
  std::string path = "untouched", caption = "untouched";
  EXPECT_FALSE(data.GetThumbnail("41", path, caption));
  EXPECT_EQ(path, "untouched");
  EXPECT_FALSE(data.GetThumbnail("42", path, caption));
  EXPECT_EQ(path, app + "Images/abc/000042.jpg");
  EXPECT_EQ(caption, "untouched");

  std::filesystem::create_directories(app + "Images/abc");
  std::ofstream(app + "Images/abc/a000042.jpg") << "jpeg";
  EXPECT_TRUE(data.GetFullPicture("42", path, caption));
  EXPECT_EQ(path, app + "Images/abc/a000042.jpg");
  EXPECT_EQ(caption, Cp("Подпись"_cp));

  data.SetImagesFolder("../images/");
  EXPECT_FALSE(data.GetThumbnail("42", path, caption));
  EXPECT_EQ(path, "../images/abc/000042.jpg");

  path = "untouched";
  EXPECT_FALSE(data.GetThumbnail("43", path, caption));
  EXPECT_EQ(path, "untouched");
  EXPECT_THROW(data.GetThumbnail("4x", path, caption), Error);
}

// The file cannot grow any more: a disk that is full.
void FillDisk(sqlite3* db) {
  sqlite3_stmt* pages = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &pages, nullptr);
  sqlite3_step(pages);
  const std::string limit = "PRAGMA max_page_count = " + std::to_string(sqlite3_column_int(pages, 0));
  sqlite3_finalize(pages);
  ASSERT_EQ(sqlite3_exec(db, limit.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
}

void PostArticle(Cursor& main, int id, const std::string& text) {
  main.Insert();
  main.Fields(kArticleId).SetAsInteger(id);
  main.Fields(kArticleTitle).SetAsString("БОЛЬШАЯ"_cp);
  main.Fields(kArticleText).SetAsString(text);
  main.Post();
}

int RowsWithId(sqlite3* db, const std::string& table, int id) {
  sqlite3_stmt* count = nullptr;
  const std::string sql = "SELECT count(*) FROM " + table + " WHERE id = " + std::to_string(id);
  sqlite3_prepare_v2(db, sql.c_str(), -1, &count, nullptr);
  sqlite3_step(count);
  const int rows = sqlite3_column_int(count, 0);
  sqlite3_finalize(count);
  return rows;
}

TEST(DataTest, FullDiskIsReportedOncePerStoredRecordAndRunGoesOn) {
  RecordingReporter reporter;
  ProgramFolder data(MakeProgramFolder({ArticleRecord(1, "А"_cp)}), reporter);
  FillDisk(data.GetDatabase().Handle());

  Cursor& main = data.tblMain();
  for (int id : {10, 11}) PostArticle(main, id, std::string(100000, 'x'));
  const std::vector<std::string> expected(2, Cp("Ошибка! Не хватает места на диске"_cp));
  EXPECT_EQ(reporter.messages, expected);
  EXPECT_EQ(main.GetState(), Cursor::State::kBrowse);
  EXPECT_TRUE(data.tblMain().Locate("TITLE", "А"_cp));
}

TEST(DataTest, ANewRecordThatFailsInABatchLeavesNoRowAndTheBatchGoesOn) {
  RecordingReporter reporter;
  ProgramFolder data(MakeProgramFolder({ArticleRecord(1, "А"_cp)}), reporter);
  sqlite3* db = data.GetDatabase().Handle();
  // A text left behind without its article: a new article 10 gets its row, not its text.
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO article_texts (id, text) VALUES (10, 'orphan')", nullptr, nullptr, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  Cursor& main = data.tblMain();
  EXPECT_THROW(PostArticle(main, 10, "new"), Error);
  PostArticle(main, 11, "short");
  ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);

  EXPECT_EQ(RowsWithId(db, "articles", 10), 0);
  EXPECT_EQ(RowsWithId(db, "article_texts", 10), 1);
  EXPECT_EQ(RowsWithId(db, "articles", 11) + RowsWithId(db, "article_texts", 11), 2);
}

TEST(DataTest, LostTableIsReported) {
  RecordingReporter reporter;
  const std::string app = MakeProgramFolder();
  ProgramFolder data(app, reporter);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((app + "DB/kalvoro.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "DROP TABLE pictures", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  Cursor& pictures = data.tblPictures();
  pictures.Insert();
  pictures.Fields(kPictureId).SetAsString("5");
  pictures.Post();
  EXPECT_EQ(reporter.messages,
            std::vector<std::string>{Cp("Ошибка при записи буферов на диск! Сообщите разработчику."_cp)});
}

TEST(DataTest, StoredRecordIsInTheFileWhenPostReturns) {
  RecordingReporter reporter;
  const std::string app = MakeProgramFolder();
  ProgramFolder data(app, reporter);
  Cursor& main = data.tblMain();
  main.Insert();
  main.Fields(kArticleId).SetAsInteger(5);
  main.Fields(kArticleTitle).SetAsString("НОВАЯ"_cp);
  main.Post();

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((app + "DB/kalvoro.db").c_str(), &other), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(other, "SELECT title FROM articles WHERE id = 5", -1, &query, nullptr);
  ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)), "НОВАЯ");
  sqlite3_finalize(query);
  sqlite3_close(other);
  EXPECT_TRUE(reporter.messages.empty());
}

}  // namespace
}  // namespace kalvoro
