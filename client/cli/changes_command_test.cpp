// kalvoro-tool changes lists what the last synchronization runs did, as a
// real kalvoro-server's newer edition made it happen: one line per article,
// the runs with their counts, the last edit of an article as a word diff; a
// damaged previous text spoils only its own edit.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "cli/tool_runs.h"
#include "store/database_file.h"
#include "store/program_folder.h"
#include "store/store.h"
#include "sync/sync_test_support.h"

namespace kalvoro {
namespace {

using namespace sync_testing;
using cli_testing::RunTool;

// Index 8 has to stay the place of the article text in the records ArticleRecord makes. The record
// is taken by value, so the caller's own is not altered.
Record WithText(Record record, const std::string& text) {
  record[8] = text;
  return record;
}

// Every test starts from a client with two recorded runs: the first fills it with three articles,
// the second brings one change, one rename, one new article and one deletion. The tests then read
// that journal only by running the tool.
class ChangesCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_folder_ = MakeProgramFolder({WithText(ArticleRecord(1, 1, "ONE"), "the old words of one"),
                                        ArticleRecord(2, 2, "TWO"), ArticleRecord(3, 3, "THREE")});
    Sync();
    {
      // The inner block closes the program folder again before the next Sync() starts a server on
      // it.
      RecordingReporter reporter;
      ProgramFolder data(server_folder_, reporter);
      Store& store = data.GetStore();
      WriteTransaction transaction(store);
      Article one = *store.ById(1);
      one.version = 10;
      one.text = "the new words of one";
      store.Upsert(one);
      Article two = *store.ById(2);
      two.version = 11;
      two.title = "ZWEI";
      store.Upsert(two);
      store.DeleteArticle(3);
      // Copied from the article after its edit, so it shares the new text; the ID, version and
      // title are set anew to make it a separate article.
      Article four = one;
      four.id = 4;
      four.version = 12;
      four.title = "FOUR";
      store.Upsert(four);
      transaction.Commit();
    }
    Sync();
  }

  // Starts a server for this call alone, so each run sees the server folder as it stands at that
  // moment.
  void Sync() {
    ServerProcess server(server_folder_, {});
    const ProcessResult run = RunTool({"sync", client_, "--site", server.Address(), "--pictures", "none"});
    ASSERT_TRUE(run.succeeded) << run.output;
  }

  std::string server_folder_;
  std::string client_ = NewTestFolder("changes");
};

// Runs the tool once per row and checks exit status and output. The rows cover no option, which
// must equal --run 1, a run number past the last, a title typed in lower case ("one" finds ONE),
// and options that are unknown or lack their value.
TEST_F(ChangesCommandTest, ListsTheRunsArticlesTheRunsAndTheLastEdit) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    // Part matching serves rows whose full output holds more than the test can fix, such as the
    // start times in --runs or the usage text.
    std::string output;  // all of it, or a part when `part` is set
    bool part = false;
  };
  const std::vector<Case> cases = {
      {{}, 0, "changed\tONE\nrenamed\tTWO\tZWEI\nnew\tFOUR\ndeleted\tTHREE\n"},
      {{"--run", "1"}, 0, "changed\tONE\nrenamed\tTWO\tZWEI\nnew\tFOUR\ndeleted\tTHREE\n"},
      {{"--run", "2"}, 0, ""},  // the first fill lists no article
      {{"--run", "3"}, 1, "Нет такого обновления: 3", true},
      {{"--runs"}, 0, "\tcompleted\tnew 1\tchanged 1\trenamed 1\tdeleted 1\n2\t", true},
      {{"--runs"}, 0, "\tcompleted\tfilled 3\n", true},
      {{"--diff", "one"}, 0, "the [-old-]{+new+} words of one\n"},
      {{"--diff", "NOBODY"}, 1, "Нет записанной правки статьи NOBODY", true},
      {{"--run", "x"}, 2, "usage:", true},
      {{"--run"}, 2, "usage:", true},
      {{"--diff"}, 2, "usage:", true},
      {{"--everything"}, 2, "usage:", true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"changes", client_};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    // Names the failing row: {"--run", "3"} shows as "--run 3". Index 2 exists only when the row
    // has arguments, hence the size check.
    SCOPED_TRACE(arguments.size() > 2 ? arguments[2] + " " + arguments.back() : "changes");
    const ProcessResult run = RunTool(arguments);
    EXPECT_EQ(run.exitCode, c.status);
    if (c.part)
      EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
    else
      EXPECT_EQ(run.output, c.output);
  }
}

// Overwrites the stored previous text of article 1 with four arbitrary bytes, past the tool. The
// diff of that article must then fail, while the listing, which needs only kinds and titles, stays
// complete.
TEST_F(ChangesCommandTest, ADamagedPreviousTextSpoilsOnlyItsOwnEdit) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(DatabaseFileOf(client_).c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE journal_changes SET previous_text = x'00ff00ff' WHERE article_id = 1", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  // Closed before the tool opens the same database in its own process.
  sqlite3_close(db);
  const ProcessResult diff = RunTool({"changes", client_, "--diff", "ONE"});
  EXPECT_EQ(diff.exitCode, 1);
  EXPECT_NE(diff.output.find("Правка недоступна: данные повреждены"), std::string::npos) << diff.output;
  const ProcessResult list = RunTool({"changes", client_});
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_EQ(list.output, "changed\tONE\nrenamed\tTWO\tZWEI\nnew\tFOUR\ndeleted\tTHREE\n");
}

}  // namespace
}  // namespace kalvoro
