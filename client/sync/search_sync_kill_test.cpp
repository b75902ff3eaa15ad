// kalvoro-tool sync killed at random moments, with the full-text index kept,
// while it fills an empty store and while it adds, changes, renames and deletes
// articles and changes the captions of the pictures they show: after every
// kill the index equals a fresh index of the articles it covers, and a run
// that ends leaves every article indexed.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "text/cp1251_literal.h"
#include "store/program_folder.h"
#include "search/search_index.h"
#include "search/searcher.h"
#include "store/store.h"
#include "sync/sync_test_support.h"
#include "store/database_file.h"

namespace kalvoro {
namespace {

using namespace sync_testing;
using namespace literals;

constexpr int kArticles = 600;
constexpr int kPictures = 30;

int PictureOf(int article_id) { return article_id % kPictures + 1; }

// The captions of odd pictures change on the server.
bool CaptionChanges(int picture_id) { return picture_id % 2 == 1; }

std::string TextOf(int id, int edition) {
  static const std::vector<std::string_view> kWords = {"колокол"_cp, "звонница"_cp, "храм"_cp, "ёлка"_cp,
                                                       "bells"_cp,   "собор"_cp,    "звонят"_cp, "лес"_cp};
  std::string text;
  for (int i = 0; i < 40; ++i) {
    text += kWords[(id * 7 + i * (edition + 1)) % kWords.size()];
    text += ' ';
  }
  return text + std::string("((ССЫЛКА=номер)) "_cp) + std::to_string(id) + " " + std::to_string(edition) + " @" +
         std::to_string(PictureOf(id)) + "@";
}

// Whether a killed run leaves the index complete: a first fill of an empty
// store leaves its articles to one build at the end of the run.
enum class AfterKill { kComplete, kBuildMayWait };

// Runs the sync and kills it after a random time, several times over, then
// lets one run end; after each the index is checked against the articles, and
// the run that ended leaves it complete.
void KillAtRandomThenComplete(const std::vector<std::string>& sync, const std::string& client, std::mt19937& random,
                              AfterKill after_kill) {
  std::uniform_int_distribution<int> delay_ms(100, 2500);
  for (int kill_number = 0; kill_number < 4; ++kill_number) {
    int out = -1;
    const pid_t tool = StartProgram("kalvoro-tool", sync, out);
    ASSERT_GT(tool, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms(random)));
    kill(tool, SIGKILL);
    FinishProgram(tool, out);
    if (!Exists(DatabaseFileOf(client))) continue;
    RecordingReporter reporter;
    ProgramFolder data(client, reporter);
    search::SearchIndex index(data);
    if (after_kill == AfterKill::kComplete) {
      EXPECT_TRUE(index.IsComplete()) << "kill " << kill_number;
    }
    EXPECT_TRUE(SearchIndexAgrees(data.GetStore())) << "kill " << kill_number;
  }
  int out = -1;
  const pid_t tool = StartProgram("kalvoro-tool", sync, out);
  ASSERT_GT(tool, 0);
  FinishProgram(tool, out);
  RecordingReporter reporter;
  ProgramFolder data(client, reporter);
  search::SearchIndex index(data);
  EXPECT_TRUE(index.IsComplete());
  EXPECT_TRUE(SearchIndexAgrees(data.GetStore()));
}

TEST(SearchSyncKill, TheIndexAgreesWithTheArticlesAfterEveryKill) {
  std::vector<Record> articles;
  for (int id = 1; id <= kArticles; ++id) {
    articles.push_back(sync_testing::ArticleRecord(id, id, std::string("СТАТЬЯ "_cp) + std::to_string(id)));
    articles.back()[8] = TextOf(id, 0);
  }
  std::vector<Record> pictures;
  for (int id = 1; id <= kPictures; ++id)
    pictures.push_back(PictureRecord(id, "abc", std::string("Старый рисунок "_cp) + std::to_string(id)));
  const std::string server_folder = MakeProgramFolder(articles, pictures);
  std::filesystem::create_directories(server_folder + "Images/abc");
  for (int id = 1; id <= kPictures; ++id)
    WriteFile(server_folder + "Images/abc/" + std::string(6 - std::to_string(id).size(), '0') + std::to_string(id) +
                  ".jpg",
              "thumb");
  ServerProcess server(server_folder, {"--batch-texts", "50", "--batch-index", "50", "--batch-pictures", "10",
                                       "--slow", "/client/read=100", "--slow", "/pictures/thumbs/=30"});
  const std::string client = NewTestFolder("search-kill");
  const std::vector<std::string> sync = {"sync", client, "--site", server.Address(), "--pictures", "reduced"};
  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);

  KillAtRandomThenComplete(sync, client, random, AfterKill::kBuildMayWait);
  {
    search::Searcher searcher(DatabaseFileOf(client));
    EXPECT_EQ(searcher.Find("колоколами", 1).total, kArticles);
    EXPECT_EQ(searcher.Find("рисунок", 1).total, kArticles);
  }

  // On the server: changed texts and titles, deleted articles, articles that
  // became redirects, changed captions. The next runs do the same here.
  int kept = 0;  // articles still titled "СТАТЬЯ" and no redirect
  int shown = 0;  // articles left that show a changed caption
  {
    RecordingReporter reporter;
    ProgramFolder data(server_folder, reporter);
    Store& store = data.GetStore();
    WriteTransaction transaction(store);
    for (int id = 1; id <= kPictures; ++id) {
      if (!CaptionChanges(id)) continue;
      kalvoro::Picture picture = *store.PictureById(id);
      picture.title = std::string("Новый снимок "_cp) + std::to_string(id);
      picture.time = "2021-01-01 00:00";
      store.Upsert(picture);
    }
    for (int id = 1; id <= kArticles; ++id) {
      kalvoro::Article article = *store.ById(id);
      article.version += kArticles;
      if (id % 3 == 1) {
        article.text = TextOf(id, 1);
        if (id % 2 == 0) article.title = std::string("ПЕРЕИМЕНОВАНА "_cp) + std::to_string(id);
        else ++kept;
      } else if (id % 5 == 0) {
        store.DeleteArticle(id);
        continue;
      } else if (id % 7 == 0) {
        article.redirect = true;
        article.text = std::string("((СТАТЬЯ 1))"_cp);
      } else {
        ++kept;
      }
      if (!article.redirect && CaptionChanges(PictureOf(id))) ++shown;
      if (id % 3 == 1 || article.redirect) store.Upsert(article);
    }
    transaction.Commit();
  }
  KillAtRandomThenComplete(sync, client, random, AfterKill::kComplete);
  search::Searcher searcher(DatabaseFileOf(client));
  EXPECT_EQ(searcher.Find("переименована", 1000).total, kArticles / 6);
  EXPECT_EQ(searcher.Find("статья", 1000).total, kept);
  EXPECT_EQ(searcher.Find("снимок", 1000).total, shown);
}

}  // namespace
}  // namespace kalvoro
