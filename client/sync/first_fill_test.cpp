// The first start: a new empty database, filled by a first synchronization
// through the engine the window uses, against a real kalvoro-server. The
// run leaves its title indexes and the full-text index out of the fill and
// makes them once when it ends, however it ends; an abort leaves the
// full-text index to the next run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "search/attached_search_index.h"
#include "search/searcher.h"
#include "store/database_check.h"
#include "testing/database_probes.h"
#include "sync/sync_engine.h"
#include "sync/sync_messages.h"
#include "sync/sync_test_support.h"
#include "text/cp1251_literal.h"
#include "store/database_file.h"

namespace kalvoro {
namespace {

using namespace literals;
using namespace sync_testing;
using testing::JournalOf;
using testing::kRollbackJournal;
using testing::kWriteAheadLog;

constexpr int kArticles = 120;

std::string ServerWithBells() {
  std::vector<Record> articles;
  for (int id = 1; id <= kArticles; ++id) {
    articles.push_back(ArticleRecord(id, id, std::string("СТАТЬЯ "_cp) + std::to_string(id)));
    articles.back()[8] = std::string("колокол звонит над храмом "_cp) + std::to_string(id);
  }
  return MakeProgramFolder(articles);
}

// The store's indexes in the database file, without those of the full-text
// index.
std::vector<std::string> StoreIndexes(const std::string& folder) {
  std::vector<std::string> names = IndexNames(DatabaseFileOf(folder));
  std::erase_if(names, [](const std::string& name) { return name.rfind("search_", 0) == 0; });
  return names;
}

// The window's display; it aborts the run at the first line that starts
// with `abort_at`, or the index build at its first progress, and notes how
// the indexes stood when the first article was stored and the journal the
// file kept while the full-text index was built.
class FirstStartDisplay : public RecordingDisplay {
 public:
  void AddLogLine(const std::string& text) override {
    RecordingDisplay::AddLogLine(text);
    if (text.rfind(sync_text::kAdded, 0) == 0 && !indexes_while_filling) {
      indexes_while_filling = StoreIndexes(folder);
      text_index_complete_while_filling = text_index->IsComplete();
    }
    if (!abort_at.empty() && text.rfind(abort_at, 0) == 0 && !aborted) {
      aborted = true;
      engine->Abort();
    }
  }
  void ShowIndexProgress(int64_t done, int64_t total) override {
    RecordingDisplay::ShowIndexProgress(done, total);
    if (!journal_while_text_indexing) journal_while_text_indexing = JournalOf(DatabaseFileOf(folder));
    if (abort_build && !aborted) {
      aborted = true;
      engine->Abort();
    }
  }

  std::string folder;
  SyncEngine* engine = nullptr;
  TextIndex* text_index = nullptr;
  std::string abort_at;
  bool abort_build = false;
  bool aborted = false;
  std::optional<std::vector<std::string>> indexes_while_filling;
  bool text_index_complete_while_filling = true;
  std::optional<int> journal_while_text_indexing;
};

// A program folder as the client's first start leaves it: a new empty
// database, the full-text index attached, the engine of the window.
struct FirstStart {
  explicit FirstStart(const std::string& site) {
    settings.site = site;
    display.texts = TextMode::kFull;
    display.pictures = PictureMode::kNone;
    display.folder = folder;
    display.engine = &engine;
    display.text_index = &index;
  }

  SyncResult Run() {
    display.aborted = false;
    if (const SyncResult opened = engine.Open(); opened.outcome != SyncOutcome::kCompleted) return opened;
    return engine.Start();
  }

  int64_t Found(std::string_view query) { return search::Searcher(DatabaseFileOf(folder)).Find(query, 1).total; }
  bool IndexAgrees() { return SearchIndexAgrees(data.GetStore()); }
  std::vector<std::string> Indexes() { return StoreIndexes(folder); }

  static std::string NewDatabaseFolder() {
    const std::string folder = NewTestFolder("first-start");
    ReplaceWithEmptyDatabase(DatabaseFileOf(folder));
    return folder;
  }

  const std::string folder = NewDatabaseFolder();
  RecordingReporter reporter;
  MemorySettings settings;
  FirstStartDisplay display;
  ProgramFolder data{folder, reporter};
  search::AttachedSearchIndex index{data};
  SyncEngine engine{data, display, settings};
};

struct EndCase {
  const char* name;
  std::vector<std::string> server_options;
  std::string_view abort_at;  // the log line whose start aborts the run
  SyncOutcome outcome;
};

class FirstFillTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(FirstFillTest, IndexesAreMadeOnceWhenTheRunEnds) {
  const EndCase& c = GetParam();
  ServerProcess server(ServerWithBells(), c.server_options);
  FirstStart start(server.Address());
  start.display.abort_at = std::string(c.abort_at);

  const SyncResult result = start.Run();

  EXPECT_EQ(result.outcome, c.outcome) << result.message;
  const int stored = start.data.GetStore().CountRecords();
  EXPECT_GT(stored, 0);
  // While the store filled, neither the title indexes nor the text index followed its writes.
  ASSERT_TRUE(start.display.indexes_while_filling);
  EXPECT_EQ(*start.display.indexes_while_filling, kIndexNamesWhileFilling);
  EXPECT_FALSE(start.display.text_index_complete_while_filling);
  // At its end the run made both.
  EXPECT_EQ(start.Indexes(), kAllIndexNames);
  EXPECT_TRUE(start.index.IsComplete());
  EXPECT_TRUE(start.IndexAgrees());
  EXPECT_EQ(start.Found("колоколами"), stored);
  EXPECT_TRUE(start.display.Logged(sync_text::kMakingTitleIndexes));
  EXPECT_GE(start.display.Line(sync_text::kBuildingTextIndex), 0);
  EXPECT_LT(start.display.Line(sync_text::kBuildingTextIndex), start.display.Line(sync_text::kTextIndexBuilt));
  ASSERT_FALSE(start.display.index_progress.empty());
  EXPECT_EQ(start.display.index_progress.back(), (std::pair<int64_t, int64_t>{stored, stored}));
  // The full-text index went into the file through the fill's rollback
  // journal, before the title indexes returned the file to its log.
  EXPECT_EQ(start.display.journal_while_text_indexing, kRollbackJournal);
  EXPECT_EQ(JournalOf(DatabaseFileOf(start.folder)), kWriteAheadLog);
}

INSTANTIATE_TEST_SUITE_P(
    RunEnds, FirstFillTest,
    ::testing::Values(EndCase{"completed", {}, {}, SyncOutcome::kCompleted},
                      EndCase{"index_request_dropped", {"--drop", "/client/index"}, {}, SyncOutcome::kInterrupted}),
    [](const auto& info) { return std::string(info.param.name); });

struct AbortCase {
  const char* name;
  std::vector<std::string> server_options;
  std::string_view abort_at;  // the log line whose start aborts the run; else the build's first progress
  std::string_view message;   // how the run ended
  bool build_began;
};

class FirstFillAbortTest : public ::testing::TestWithParam<AbortCase> {};

// One abort stops the fill and the full-text build at its end; the title
// indexes are made all the same, and the next run completes the build.
TEST_P(FirstFillAbortTest, StopsTheTextIndexBuildAndTheNextRunCompletesIt) {
  const AbortCase& c = GetParam();
  ServerProcess server(ServerWithBells(), c.server_options);
  FirstStart start(server.Address());
  start.display.abort_at = std::string(c.abort_at);
  start.display.abort_build = c.abort_at.empty();

  SyncResult result = start.Run();

  EXPECT_EQ(result.outcome, SyncOutcome::kCancelled);
  EXPECT_EQ(result.message, c.message);
  const std::vector<std::string>& log = start.display.log;
  EXPECT_EQ(std::count(log.begin(), log.end(), sync_text::kAbortRequested), 1);
  EXPECT_EQ(start.display.Logged(sync_text::kBuildingTextIndex), c.build_began);
  EXPECT_EQ(start.display.index_progress.empty(), !c.build_began);
  EXPECT_TRUE(start.display.Logged(sync_text::kTextIndexStopped));
  EXPECT_FALSE(start.display.Logged(sync_text::kTextIndexBuilt));
  EXPECT_EQ(start.Indexes(), kAllIndexNames);
  EXPECT_EQ(JournalOf(DatabaseFileOf(start.folder)), kWriteAheadLog);
  EXPECT_FALSE(start.index.IsComplete());
  EXPECT_TRUE(start.IndexAgrees());

  start.display.abort_at.clear();
  start.display.abort_build = false;
  result = start.Run();

  EXPECT_EQ(result.outcome, SyncOutcome::kCompleted) << result.message;
  EXPECT_TRUE(start.index.IsComplete());
  EXPECT_TRUE(start.IndexAgrees());
  EXPECT_EQ(start.Found("колоколами"), kArticles);
}

INSTANTIATE_TEST_SUITE_P(
    AbortComes, FirstFillAbortTest,
    ::testing::Values(AbortCase{"while_filling", {"--batch-texts", "20"}, sync_text::kAdded, sync_text::kAbortedByUser,
                                false},
                      AbortCase{"while_building", {}, {}, sync_text::kTextIndexStopped, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalvoro
