/*
 * Checks that an index kept up write by write equals one built from nothing. The tests write
 * through SearchFixture or open a folder of their own, then look at titles, counts or the index
 * entries, and several end in ExpectEqualToARebuild. A BuildProgress that refuses to go on cuts a
 * build at a chosen batch, so that writes, clears and reopenings can fall between two batches.
 * SqlProbe works beneath the classes, to read settings or change the tables directly. Queries are
 * UTF-8, while stored titles and texts are cp1251.
 */
#include "search/search_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "text/cp1251_literal.h"
#include "search/language.h"
#include "search/search_fixture.h"
#include "store/database_file.h"
#include "store/new_database_file.h"
#include "testing/sql_probe.h"
#include "testing/test_folders.h"
#include "testing/test_reporters.h"

namespace kalvoro::search {
namespace {

using namespace literals;
using kalvoro::testing::SqlProbe;

// Stops a build after a number of batches.
class StopAfter : public BuildProgress {
 public:
  explicit StopAfter(int batches) : batches_(batches) {}
  // Says yes as many times as the count given, then no. The call that gets the no records its
  // numbers too: with a count of 2 and batches of 10, last_done ends at 20.
  bool Continue(int64_t done, int64_t total) override {
    last_done = done;
    last_total = total;
    return batches_-- > 0;
  }
  // -1 means that Continue was not called yet.
  int64_t last_done = -1;
  int64_t last_total = -1;

 private:
  int batches_;
};

// FTS5's merge settings of the index as stored ("automerge 4, crisismerge
// 16" are FTS5's own defaults: writes are merged as they come).
std::string MergeSettings(ProgramFolder& data) {
  // The inner ORDER BY puts automerge first, so the result can be compared as one string.
  return SqlProbe(data.GetStore())
      .Column("SELECT group_concat(k || ' ' || v, ', ') FROM "
              "(SELECT k, v FROM search_index_config WHERE k IN ('automerge', 'crisismerge') ORDER BY k)")
      .front();
}

// The entries are read before Clear, as they are the only trace of the index grown write by write.
// The agreement check also has to come first, since after the rebuild it would test the fresh
// index. On return the index is complete again.
void ExpectEqualToARebuild(Store& store, SearchIndex& index) {
  EXPECT_TRUE(SearchIndexAgrees(store));
  const std::vector<std::string> kept = SearchIndexEntries(store);
  index.Clear();
  BuildToEnd to_end;
  index.Build(to_end);
  EXPECT_EQ(SearchIndexEntries(store), kept);
}

void ExpectEqualToARebuild(SearchFixture& fixture) { ExpectEqualToARebuild(fixture.Data().GetStore(), fixture.Index()); }

TEST(SearchIndexTest, FollowsEveryKindOfWrite) {
  SearchFixture fixture;
  fixture.Put(1, Cp("КОЛОКОЛ"_cp), Cp("Колокол звонит."_cp));
  fixture.Put(2, Cp("ЦЕРКОВЬ"_cp), Cp("((ХРАМ))"_cp), true);
  fixture.Put(3, Cp("ХРАМ"_cp), Cp("Храм с колоколами."_cp));
  // Shows that the word was in the index, so the empty result after the change below means it was
  // taken out.
  EXPECT_EQ(fixture.Titles("звонит").size(), 1u);
  fixture.Put(1, Cp("КОЛОКОЛ"_cp), Cp("Колокол молчит."_cp));      // changed text
  fixture.Put(3, Cp("ХРАМИНА"_cp), Cp("Храм с колоколами."_cp));   // renamed
  fixture.Put(5, Cp("ЗВОННИЦА"_cp), Cp("Звонница."_cp));
  fixture.Put(5, Cp("КОЛОКОЛЬНЯ"_cp), Cp("Колокольня у храма."_cp));  // renamed and changed
  fixture.Put(2, Cp("ЦЕРКОВЬ"_cp), Cp("Церковь — храм."_cp));      // a redirect becomes an article
  fixture.Put(4, Cp("СОБОР"_cp), Cp("Собор."_cp));
  fixture.Put(4, Cp("СОБОР"_cp), Cp("((ХРАМИНА))"_cp), true);     // and an article a redirect
  fixture.Remove(1);
  EXPECT_EQ(fixture.Titles("звонит"), std::vector<std::string>{});
  // The word came with the second text of article 1 and must go with the article.
  EXPECT_EQ(fixture.Titles("молчит"), std::vector<std::string>{});
  EXPECT_EQ(fixture.Titles("храмина"), std::vector<std::string>{Cp("ХРАМИНА"_cp)});
  // Article 2 is no redirect any more, so it is found under its own title.
  EXPECT_EQ(fixture.Titles("церковь"), std::vector<std::string>{Cp("ЦЕРКОВЬ"_cp)});
  // Article 4 now redirects to ХРАМИНА, so its title leads to article 3, and its former text is
  // gone.
  EXPECT_EQ(fixture.Titles("собор"), std::vector<std::string>{Cp("ХРАМИНА"_cp)});
  EXPECT_EQ(fixture.Titles("звонница"), std::vector<std::string>{});
  EXPECT_EQ(fixture.Titles("колокольня"), std::vector<std::string>{Cp("КОЛОКОЛЬНЯ"_cp)});
  ExpectEqualToARebuild(fixture);
}

// A caption's words find the articles showing the picture while its file is
// downloaded, whichever comes first and whatever changes after; the index
// stays equal to a fresh build.
TEST(SearchIndexTest, CaptionsFollowThePicturesAndTheArticles) {
  const std::string tower = Cp("КОЛОКОЛЬНЯ"_cp);
  const std::string temple = Cp("ХРАМ"_cp);
  const std::string_view sunset = "Звонница на закате"_cp;
  const std::string_view fog = "Звонница в тумане"_cp;
  const auto show = [](SearchFixture& f, int64_t id, std::string_view title, std::string_view markup) {
    f.Put(id, Cp(title), Cp(markup));
  };
  struct Case {
    const char* what;
    std::function<void(SearchFixture&)> writes;
    std::vector<std::pair<std::string_view, std::vector<std::string>>> found;  // query, titles in any order
  };
  const std::vector<Case> cases = {
      {"picture before the article",
       [&](SearchFixture& f) {
         f.PutPicture(7, sunset);
         show(f, 1, tower, "Вид с реки: @7@."_cp);
       },
       {{"закат", {tower}}, {"звонницы", {tower}}}},
      {"picture after the article",
       [&](SearchFixture& f) {
         show(f, 1, tower, "Вид с реки: @7@."_cp);
         f.PutPicture(7, sunset);
       },
       {{"закат", {tower}}}},
      {"caption changed",
       [&](SearchFixture& f) {
         f.PutPicture(7, sunset);
         show(f, 1, tower, "Вид с реки: @7@."_cp);
         f.PutPicture(7, fog);
       },
       {{"закат", {}}, {"тумане", {tower}}}},
      {"picture deleted",
       [&](SearchFixture& f) {
         f.PutPicture(7, sunset);
         show(f, 1, tower, "Вид с реки: @7@."_cp);
         f.RemovePicture(7);
       },
       {{"закат", {}}, {"реки", {tower}}}},
      {"file not downloaded, then downloaded",
       [&](SearchFixture& f) {
         // The caption counts only while the file is downloaded, so the record goes from hidden to
         // shown, to hidden, and back with another caption. Both articles must follow each step,
         // and the words of the first caption must not stay behind.
         f.PutPicture(7, sunset, false);
         show(f, 1, tower, "@7@"_cp);
         show(f, 2, temple, "@7@"_cp);
         f.PutPicture(7, sunset, true);
         f.PutPicture(7, sunset, false);
         f.PutPicture(7, fog, true);
       },
       {{"закат", {}}, {"тумане", {tower, temple}}}},
      {"article changed to show another picture",
       [&](SearchFixture& f) {
         // Once the article shows picture 8, a new caption for picture 7 must not reach it:
         // "тумане" finds nothing.
         f.PutPicture(7, sunset);
         f.PutPicture(8, "Колокол без языка"_cp);
         show(f, 1, tower, "@7@"_cp);
         show(f, 1, tower, "@8@"_cp);
         f.PutPicture(7, fog);
       },
       {{"закат", {}}, {"тумане", {}}, {"языка", {tower}}}},
      {"one picture twice in one article and in another",
       [&](SearchFixture& f) {
         // Two marks of one picture in one article must both take the new caption, and the article
         // is still one hit.
         f.PutPicture(7, sunset);
         show(f, 1, tower, "@7@ и снова @7@"_cp);
         show(f, 2, temple, "Храм. @7@"_cp);
         f.PutPicture(7, fog);
       },
       {{"закат", {}}, {"тумане", {tower, temple}}}},
      {"articles deleted, renamed, made a redirect",
       [&](SearchFixture& f) {
         // When the caption changes at the end, article 1 is deleted, 2 is a redirect and 3 has a
         // new title, so only ЗВОННИЦА may be found.
         f.PutPicture(7, sunset);
         show(f, 1, tower, "@7@"_cp);
         show(f, 2, temple, "@7@"_cp);
         show(f, 3, "СОБОР"_cp, "@7@"_cp);
         f.Remove(1);
         f.Put(2, temple, Cp("((СОБОР)) @7@"_cp), true);
         show(f, 3, "ЗВОННИЦА"_cp, "@7@"_cp);
         f.PutPicture(7, fog);
       },
       {{"закат", {}}, {"тумане", {Cp("ЗВОННИЦА"_cp)}}}},
      {"mark the page shows as written",
       [&](SearchFixture& f) {
         // PictureMarks names picture 7 here although the page shows no caption for it. A change
         // of the caption must therefore leave the text as it is, with "7" as a word.
         f.PutPicture(7, sunset);
         show(f, 1, tower, "<nowiki>@7@</nowiki> текст"_cp);
         f.PutPicture(7, fog);
       },
       {{"закат", {}}, {"тумане", {}}, {"7", {tower}}}},
      {"caption changed while a build is halfway",
       [&](SearchFixture& f) {
         f.Index().Clear();
         f.PutPicture(7, sunset);
         for (int id = 1; id <= 4; ++id) show(f, id, Cp("СТАТЬЯ "_cp) + std::to_string(id), "@7@"_cp);
         StopAfter one(1);
         // One batch of 2 leaves articles 1 and 2 indexed, 3 and 4 still to come. The caption then
         // changes for both halves, and one article of each half is written again, before the
         // build goes on. All four must end with the new caption, and none with the old.
         f.Index().Build(one, 2);
         f.PutPicture(7, fog);
         show(f, 1, tower, "@7@"_cp);
         show(f, 4, temple, "@7@"_cp);
         f.BuildIndex();
       },
       {{"закат", {}},
        {"тумане", {tower, Cp("СТАТЬЯ 2"_cp), Cp("СТАТЬЯ 3"_cp), temple}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a store of its own, so the ids 1 and 7 can be used again.
    SearchFixture fixture;
    c.writes(fixture);
    // A copy, not a reference, because titles is sorted below. Both sides are sorted, as the rank
    // of the hits does not matter here.
    for (auto [query, titles] : c.found) {
      std::vector<std::string> found = fixture.Titles(query);
      std::sort(found.begin(), found.end());
      std::sort(titles.begin(), titles.end());
      EXPECT_EQ(found, titles) << query;
    }
    ExpectEqualToARebuild(fixture);
  }
}

TEST(SearchIndexTest, TheSyncsWriteSettingsKeepItFollowingWrites) {
  SearchFixture fixture;
  SqlProbe(fixture.Data().GetStore()).Exec("PRAGMA temp_store = MEMORY");
  fixture.Put(1, Cp("ХРАМ"_cp), Cp("Храм."_cp));
  EXPECT_EQ(fixture.Titles("храм"), std::vector<std::string>{Cp("ХРАМ"_cp)});
}

TEST(SearchIndexTest, AStoppedBuildResumesAndWritesMeanwhileAreKept) {
  SearchFixture fixture;
  fixture.Index().Clear();
  // After Clear these articles wait for the build: the two batches of 10 below bring in 20 of the
  // 50, and the search finds just those.
  for (int id = 1; id <= 50; ++id) fixture.Put(id, Cp("СТАТЬЯ "_cp) + std::to_string(id), Cp("Слово номер "_cp) + std::to_string(id));
  StopAfter two(2);
  EXPECT_EQ(fixture.Index().Build(two, 10), BuildOutcome::kStopped);
  EXPECT_FALSE(fixture.Index().IsComplete());
  EXPECT_EQ(two.last_done, 20);
  EXPECT_EQ(two.last_total, 50);
  // While a build is under way FTS5's automatic merging is off and the crisis limit is raised; the
  // defaults must be back once it completes.
  EXPECT_EQ(MergeSettings(fixture.Data()), "automerge 0, crisismerge 256");
  EXPECT_EQ(fixture.Search().Find("слово", 100).total, 20);
  EXPECT_FALSE(fixture.Search().Find("слово", 100).index_complete);
  // Writes below and above the build's position.
  fixture.Put(5, Cp("СТАТЬЯ 5"_cp), Cp("Другое"_cp));
  fixture.Put(45, Cp("СТАТЬЯ 45"_cp), Cp("Другое"_cp));
  fixture.Remove(7);
  fixture.Remove(47);
  // Far more than the three or so batches left, so this build runs to its end.
  StopAfter all(1000);
  EXPECT_EQ(fixture.Index().Build(all, 10), BuildOutcome::kComplete);
  EXPECT_TRUE(fixture.Index().IsComplete());
  EXPECT_EQ(MergeSettings(fixture.Data()), "automerge 4, crisismerge 16");
  // 50 less the two rewritten articles, 5 and 45, and the two removed, 7 and 47.
  EXPECT_EQ(fixture.Search().Find("слово", 100).total, 46);
  EXPECT_EQ(fixture.Search().Find("другое", 100).total, 2);
  ExpectEqualToARebuild(fixture);
}

// A build on a connection of its own (the program's background build) and
// one on the store's take turns batch by batch, and the index is cleared
// between two of them: no article is indexed twice or left out.
TEST(SearchIndexTest, BuildsOnTwoConnectionsAndAClearBetweenMakeOneIndex) {
  SearchFixture fixture;
  fixture.Index().Clear();
  for (int id = 1; id <= 60; ++id) fixture.Put(id, Cp("СТАТЬЯ "_cp) + std::to_string(id), Cp("Слово номер "_cp) + std::to_string(id));
  // Opens the same database file by its path, with the same Language() as the fixture's index.
  SearchTablesBuild other(fixture.DatabasePath(), Language());
  class Interleaved : public BuildProgress {
   public:
    Interleaved(SearchTablesBuild& other, SearchIndex& index) : other_(other), index_(index) {}
    bool Continue(int64_t, int64_t) override {
      // At the third turn both builds have work behind them, and the clear takes it all away: each
      // must go on from the stored state, not from a position it remembers.
      if (++turns_ == 3) index_.Clear();
      StopAfter one(1);
      // This batch is written from inside the outer build's Continue. SQLite lets one connection
      // write at a time, so the outer build must hold no write transaction while it asks.
      other_.Build(one, 7);
      return true;
    }

   private:
    SearchTablesBuild& other_;
    SearchIndex& index_;
    int turns_ = 0;
  } interleaved(other, fixture.Index());
  EXPECT_EQ(fixture.Index().Build(interleaved, 10), BuildOutcome::kComplete);
  EXPECT_TRUE(fixture.Index().IsComplete());
  // 60 articles, 60 hits: a batch done twice or skipped would show in the count or in the
  // comparison with a rebuild.
  EXPECT_EQ(fixture.Search().Find("слово", 100).total, 60);
  ExpectEqualToARebuild(fixture);
}

TEST(SearchIndexTest, ADatabaseWithoutTheIndexGetsOne) {
  SearchFixture fixture;
  fixture.Put(1, Cp("ХРАМ"_cp), Cp("Храм."_cp));
  // The article stays in the store while the index and its state go, so the new SearchIndex must
  // create the tables and report that a build is due.
  SqlProbe(fixture.Data().GetStore()).Exec("DROP TABLE search_index; DROP VIEW search_source; DROP TABLE search_state");
  SearchIndex reopened(fixture.Data());
  EXPECT_FALSE(reopened.IsComplete());
  BuildToEnd to_end;
  reopened.Build(to_end);
  EXPECT_EQ(fixture.Titles("храм"), std::vector<std::string>{Cp("ХРАМ"_cp)});
}

TEST(SearchIndexTest, AnIndexOfAnOlderLayoutIsBuiltAnew) {
  SearchFixture fixture;
  fixture.Put(1, Cp("КОЛОКОЛ"_cp), Cp("Колокол *звонит* @1@."_cp));
  // The index as an older layout left it: the markup's signs and the
  // picture's number among the words.
  fixture.Index().Clear();
  Store& store = fixture.Data().GetStore();
  // next_id is set to the largest 64-bit integer, so the state looks like that of a finished build
  // and the old layout number is what must bring on the rebuild.
  SqlProbe(store).Exec(
      "INSERT INTO search_index(rowid, title, body) VALUES (1, 'КОЛОКОЛ', 'Колокол *звонит* @1@.'); "
      "UPDATE search_state SET layout = 1, next_id = 9223372036854775807");
  EXPECT_FALSE(SearchIndexAgrees(store));
  SearchIndex reopened(fixture.Data());
  EXPECT_FALSE(reopened.IsComplete());
  BuildToEnd to_end;
  reopened.Build(to_end);
  EXPECT_TRUE(SearchIndexAgrees(store));
  EXPECT_EQ(fixture.Titles("звонит"), std::vector<std::string>{Cp("КОЛОКОЛ"_cp)});
  // The old row held the picture's number as a word. Picture 1 has no record, so after the rebuild
  // its mark adds nothing to the text.
  EXPECT_EQ(fixture.Titles("1"), std::vector<std::string>{});
}

// A database whose index an earlier build made without the captions: the
// index is built anew, and a build stopped on the way resumes at the next
// start where it stopped.
TEST(SearchIndexTest, AnIndexWithoutCaptionsIsBuiltAnewAndResumes) {
  const std::string folder = kalvoro::testing::NewTestFolder("index-without-captions");
  std::filesystem::create_directories(folder + "DB");
  std::filesystem::copy_file(KALVORO_SOURCE_DIR "/client/search/test_data/index_without_captions.db",
                             folder + "DB/kalvoro.db");
  kalvoro::testing::FailingReporter reporter;
  // Each pass opens the folder anew, as a fresh start of the program would. The first begins at 0
  // and stops after one article; the second must begin at 1 and stop at 2, which shows that
  // opening the index again does not throw away the work done.
  for (const int64_t done_at_start : {0, 1}) {
    ProgramFolder data(folder, reporter);
    SearchIndex index(data);
    EXPECT_FALSE(index.IsComplete());
    StopAfter one(1);
    EXPECT_EQ(index.Build(one, 1), BuildOutcome::kStopped);
    EXPECT_EQ(one.last_done, done_at_start + 1);
    // An index built only in part must agree as well, as far as it has come.
    EXPECT_TRUE(SearchIndexAgrees(data.GetStore()));
  }
  ProgramFolder data(folder, reporter);
  SearchIndex index(data);
  BuildToEnd to_end;
  EXPECT_EQ(index.Build(to_end), BuildOutcome::kComplete);
  EXPECT_TRUE(SearchIndexAgrees(data.GetStore()));
  Searcher searcher(data.DatabaseFile());
  const SearchResult found = searcher.Find("закат", 10);
  ASSERT_EQ(found.hits.size(), 1u);
  EXPECT_EQ(found.hits[0].title, Cp("КОЛОКОЛЬНЯ"_cp));
}

TEST(SearchIndexTest, ANewDatabaseIsIndexedInItsTransaction) {
  const std::string folder = kalvoro::testing::NewTestFolder("new-database");
  std::filesystem::create_directories(folder + "DB");
  {
    // The file object lives in a block of its own and is gone before ProgramFolder opens the same
    // folder.
    NewDatabaseFile file(DatabaseFileOf(folder));
    Article temple;
    temple.id = 1;
    temple.title = Cp("ХРАМ"_cp);
    temple.time = "2020-01-01 00:00";
    temple.prefix_type = 0;
    temple.text = Cp("Храм."_cp);
    file.Add(temple);
    file.Commit(Language());
  }
  kalvoro::testing::FailingReporter reporter;
  ProgramFolder data(folder, reporter);
  SearchIndex index(data);
  // No Build was called: Commit alone must leave the index complete, with FTS5's usual merge
  // settings.
  EXPECT_TRUE(index.IsComplete());
  EXPECT_EQ(MergeSettings(data), "automerge 4, crisismerge 16");
  const SearchResult found = Searcher(data.DatabaseFile()).Find("храм", 10);
  ASSERT_EQ(found.hits.size(), 1u);
  EXPECT_EQ(found.hits[0].title, Cp("ХРАМ"_cp));
  ExpectEqualToARebuild(data.GetStore(), index);
}

TEST(SearchIndexTest, TheIntegrityCheckSeesAnIndexThatDisagrees) {
  SearchFixture fixture;
  fixture.Put(1, Cp("ХРАМ"_cp), Cp("Храм."_cp));
  // These temporary triggers carry changes of the text into the index. Without them the next Put
  // changes the article while the index keeps "Храм.", and the check must notice the difference.
  SqlProbe(fixture.Data().GetStore()).Exec("DROP TRIGGER temp.search_text_removed; DROP TRIGGER temp.search_text_added");
  fixture.Put(1, Cp("ХРАМ"_cp), Cp("Собор."_cp));
  EXPECT_FALSE(SearchIndexAgrees(fixture.Data().GetStore()));
}

}  // namespace
}  // namespace kalvoro::search
