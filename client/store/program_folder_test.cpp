/*
 * Opens program folders made by the test helpers and checks the paths, the cache folder, the
 * errors that stop start-up and the edition values. Most tests fill the database with records
 * before the constructor runs, so they see what it computes on opening. One test writes through
 * the store afterwards and calls UpdateEdition, which is needed before the edition values reflect
 * such writes.
 */
#include "store/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "store/article_fields.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "store/record_text.h"
#include "store/store.h"
#include "store/store_test_util.h"
#include "store/database_file.h"

namespace kalvoro {
namespace {

using namespace literals;
using namespace testing;

TEST(ProgramFolderTest, EmptyTablesGiveNeutralEditionValues) {
  RecordingReporter reporter;
  ProgramFolder data(MakeProgramFolder(), reporter);
  EXPECT_EQ(data.EditionText(), "---");
  EXPECT_EQ(data.ArticleCount(), 0);
}

TEST(ProgramFolderTest, FoldersEndWithSeparatorAndCacheIsCreatedOnce) {
  const std::string app = MakeProgramFolder();
  // The same folder named without its final '/' must lead to the same paths.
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
  // The inner scope has closed the first ProgramFolder. A file left in the cache shows that the
  // second opening takes the existing folder as it is instead of making it anew.
  std::ofstream(app + "Cache/page.html") << "kept";
  ProgramFolder again(app, reporter);
  EXPECT_TRUE(std::filesystem::exists(app + "Cache/page.html"));
}

TEST(ProgramFolderTest, CacheFolderThatCannotBeMadeStopsStartUp) {
  const std::string app = MakeProgramFolder();
  // With a plain file under that name, is_directory answers false and create_directory fails,
  // which leads to the Error.
  std::ofstream(app + "Cache") << "a file where the folder belongs";
  RecordingReporter reporter;
  try {
    ProgramFolder data(app, reporter);
    FAIL() << "start-up went on";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()), std::string("Не могу создать каталог "_cp) + app + "Cache/");
  }
}

TEST(ProgramFolderTest, MissingDatabaseStopsStartUp) {
  const std::string app = MakeProgramFolder();
  std::filesystem::remove(DatabaseFileOf(app));
  RecordingReporter reporter;
  EXPECT_THROW(ProgramFolder(app, reporter), Error);
  // SQLite can create a missing file when it opens one, so this checks that the failed start
  // leaves no empty database behind.
  EXPECT_FALSE(std::filesystem::exists(DatabaseFileOf(app)));
}

TEST(ProgramFolderTest, CountsLeaveOutRedirectsAndWordListLeavesOutSpecialPages) {
  Record redirect = ArticleRecord(2, "РЕДИРЕКТ"_cp);
  redirect[kArticleRedirect] = "1";
  Record date = ArticleRecord(3, "1 ЯНВАРЯ"_cp);
  date[kArticlePrefixType] = "1";
  RecordingReporter reporter;
  ProgramFolder data(MakeProgramFolder({ArticleRecord(1, "АИСТ"_cp), redirect, date}), reporter);
  // Both 2s come from different pairs: ArticleCount drops the redirect but keeps the date page,
  // while the word list drops the date page but keeps the redirect.
  EXPECT_EQ(data.ArticleCount(), 2);
  EXPECT_EQ(data.GetStore().CountRecords(), 3);
  EXPECT_EQ(data.GetStore().CountWordList(), 2);
}

TEST(ProgramFolderTest, CountOfTheOpeningIsReplacedByUpdateEdition) {
  RecordingReporter reporter;
  ProgramFolder data(MakeProgramFolder({ArticleRecord(1, "АИСТ"_cp), ArticleRecord(2, "БОБР"_cp)}), reporter);
  Record redirect = ArticleRecord(3, "ВОЛК"_cp);
  redirect[kArticleRedirect] = "1";
  {
    // Of IDs 1 and 2, the first is deleted; 4 is added as an article and 3 as a redirect. That
    // leaves 2 and 4 to count.
    WriteTransaction transaction(data.GetStore());
    data.GetStore().Upsert(ArticleFromFieldTexts(ArticleRecord(4, "ГУСЬ"_cp)));
    data.GetStore().Upsert(ArticleFromFieldTexts(redirect));
    data.GetStore().DeleteArticle(1);
    transaction.Commit();
  }
  data.UpdateEdition();
  EXPECT_EQ(data.ArticleCount(), 2);
  // None of these writes, nor the background count, may have reported a failure.
  EXPECT_TRUE(reporter.messages.empty());
}

// The newest edit is one minute later than the next and has version 3, while version 40 belongs to
// the oldest edit. Neither value can therefore be taken from the record that supplies the other.
TEST(ProgramFolderTest, EditionComesFromNewestEditAndHighestVersion) {
  Record newest = ArticleRecord(5, "Б"_cp, "2006-03-05 14:20");
  newest[kArticleVer] = "3";
  Record highest = ArticleRecord(4, "В"_cp, "2001-01-01 00:00");
  highest[kArticleVer] = "40";
  RecordingReporter reporter;
  ProgramFolder data(MakeProgramFolder({ArticleRecord(1, "А"_cp, "2006-03-05 14:19"), newest, highest}), reporter);
  EXPECT_EQ(data.GetStore().LastEditTime(), "2006-03-05 14:20");
  EXPECT_EQ(data.EditionText(), "05.03.2006 14:20");
  EXPECT_EQ(data.GetStore().LastVersion(), 40);
}

}  // namespace
}  // namespace kalvoro
