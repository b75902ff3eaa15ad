/*
 * Imports encyclopedias into fresh program folders and reads the result back through the store,
 * the picture lookup and the searcher. The sample run goes the whole way from source folder to
 * search hits, while the replacement test builds its few articles in memory. Both go through
 * Build, which hands the encyclopedia to the same ImportEncyclopedia that the import command
 * calls. Failures are expected as a thrown Error, after which the earlier database must still open
 * and hold its article.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "store/article_fields.h"
#include "text/cp1251_literal.h"
#include "store/program_folder.h"
#include "store/store.h"
#include "cli/database_builder.h"
#include "cli/encyclopedia_source.h"
#include "render/picture_files.h"
#include "search/searcher.h"
#include "testing/test_folders.h"
#include "testing/test_reporters.h"
#include "text/error.h"
#include "store/database_file.h"

namespace kalvoro::cli {
namespace {

using namespace literals;
namespace fs = std::filesystem;

// Removed with everything in it when the test process ends.
fs::path FreshFolder(const std::string& name) { return kalvoro::testing::NewTestFolder("kalvoro_cli_" + name); }

void Build(const Encyclopedia& encyclopedia, const fs::path& app) { ImportEncyclopedia(encyclopedia, app.string()); }

TEST(ImportTest, SampleEncyclopediaBecomesAProgramFolder) {
  const fs::path sample = fs::path(KALVORO_SOURCE_DIR) / "data" / "sample";
  const fs::path app = FreshFolder("sample");
  fs::create_directories(app / "Images" / "hra");
  // Written before the source is read and the database built. The content is no real JPEG: the
  // checks on picture 1 below need only that a file is there.
  std::ofstream(app / "Images" / "hra" / "000001.jpg") << "drawn";

  const Encyclopedia encyclopedia = ReadSourceFolder(sample.string(), app.string());
  Build(encyclopedia, app);

  kalvoro::testing::FailingReporter reporter;
  ProgramFolder data(app.string(), reporter);
  Store& store = data.GetStore();
  EXPECT_EQ(store.CountRecords(), static_cast<int>(encyclopedia.articles.size()));
  EXPECT_GE(encyclopedia.articles.size(), 100u + 366u);
  for (std::string_view title : {"содержание"_cp, "Календарь"_cp, "29 ФЕВРАЛЯ"_cp, "Поучения садовника 2#s3"_cp,
                                 "XXI"_cp, "V В. ДО Н.Э."_cp, "1812"_cp, "500 Г. ДО Н.Э."_cp})
    EXPECT_TRUE(store.FindByTitle(title)) << title;
  const std::optional<Article> calendar = store.FindByTitle("КАЛЕНДАРЬ"_cp);
  ASSERT_TRUE(calendar);
  // The marker must come through the import unexpanded, still in the stored text.
  EXPECT_NE(calendar->text.find("%%CALEND%%"), std::string::npos);

  // Ё stands beside Е in the word list: ЁЛКА (as ЕЛКА) just before ЕЛЬ.
  const std::vector<std::string> words = store.ReadWordList(WordOrder::kByTitle).titles;
  const auto fir_tree = std::find(words.begin(), words.end(), std::string("ЁЛКА"_cp));
  ASSERT_NE(fir_tree, words.end());
  // A fatal check, because the next line reads the element after this one; were ЁЛКА the last
  // word, that read would run past the end of the list.
  ASSERT_NE(fir_tree + 1, words.end());
  EXPECT_EQ(fir_tree[1], std::string("ЕЛЬ"_cp));

  const std::optional<PictureFiles> picture = FindPictureFiles(data.GetStore(), data.ImagesFolder(), "1");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->caption, std::string("Храм на холме"_cp));
  EXPECT_EQ(data.GetStore().LastPictureId(true), 1);  // only picture 1 has its file here

  // A caption's words find the article that shows the picture, while the
  // picture's file is there to be shown.
  search::Searcher searcher(data.DatabaseFile());
  const std::vector<search::SearchHit> on_the_hill = searcher.Find("холме", 10).hits;
  ASSERT_EQ(on_the_hill.size(), 1u);
  EXPECT_EQ(on_the_hill[0].title, std::string("ХРАМ"_cp));
  // No file for this picture was put under Images, so the words of its caption must not lead to an
  // article.
  EXPECT_EQ(searcher.Find("ограды", 10).total, 0);  // picture 5 without its file
}

TEST(ImportTest, NewDatabaseReplacesTheOldOneOnlyWhenComplete) {
  const fs::path app = FreshFolder("replace");
  Encyclopedia first;
  // The values are matched to the record's fields by position, so their order matters; the first
  // is the ID that the duplicate below repeats.
  first.articles.push_back({"1", "1", "0", std::string("ПЕРВАЯ"_cp), "2024-01-01 00:00", "2", "0", "", "text"});
  Build(first, app);

  Encyclopedia broken = first;
  broken.articles.push_back(broken.articles.front());  // the same ID twice
  // The repeated ID must make the import fail with Error rather than drop or overwrite one of the
  // two articles.
  EXPECT_THROW(Build(broken, app), Error);
  // A failed build must also clear away its partly made file beside the database.
  EXPECT_FALSE(fs::exists(DatabaseFileOf(app) + ".new"));

  kalvoro::testing::FailingReporter reporter;
  {
    // The inner scope closes this folder again before the second import replaces the database file
    // it has open.
    ProgramFolder data(app.string(), reporter);
    EXPECT_TRUE(data.GetStore().FindByTitle("ПЕРВАЯ"_cp));
  }
  Encyclopedia second;
  second.articles.push_back({"2", "1", "0", std::string("ВТОРАЯ"_cp), "2024-01-01 00:00", "2", "0", "", "text"});
  Build(second, app);
  ProgramFolder data(app.string(), reporter);
  // A successful import replaces the content and doesn't merge it: the article of the first
  // database has to be gone.
  EXPECT_FALSE(data.GetStore().FindByTitle("ПЕРВАЯ"_cp));
  EXPECT_TRUE(data.GetStore().FindByTitle("ВТОРАЯ"_cp));
}

TEST(ImportTest, SourceFolderWithoutArticlesIsRefused) {
  const fs::path folder = FreshFolder("empty");
  // The folder exists but is empty, so the refusal is about the lacking articles and not about a
  // wrong path.
  EXPECT_THROW(ReadSourceFolder(folder.string(), folder.string()), Error);
}

}  // namespace
}  // namespace kalvoro::cli
