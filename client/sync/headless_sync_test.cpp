// kalvoro-tool sync as a process: killed in the middle of a run, the database
// stays sound and the next run completes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "store/program_folder.h"
#include "store/store.h"
#include "sync/sync_test_support.h"
#include "testing/database_probes.h"
#include "store/database_file.h"

namespace kalvoro {
namespace {

using namespace sync_testing;
using testing::IntegrityCheck;

pid_t StartTool(const std::vector<std::string>& arguments, int& out) {
  return StartProgram("kalvoro-tool", arguments, out);
}

TEST(HeadlessSync, KilledRunLeavesASoundDatabaseAndTheNextRunCompletes) {
  constexpr int kArticles = 1500;
  std::vector<Record> articles;
  for (int id = 1; id <= kArticles; ++id) {
    articles.push_back(ArticleRecord(id, id, "ARTICLE " + std::to_string(id)));
    articles.back()[8] = std::string(2000, 'x') + std::to_string(id);
  }
  const std::string server_folder = MakeProgramFolder(articles);
  // Slow batches keep the run going while the test reads its output.
  ServerProcess server(server_folder, {"--batch-texts", "200", "--batch-index", "200", "--slow", "/client/read=300"});
  const std::string client = NewTestFolder("headless");
  const std::vector<std::string> sync = {"sync", client, "--site", server.Address(), "--pictures", "none"};

  // Killed while the fifth batch of texts is being stored: replies of a second
  // share a flush, and the fourth reply cannot arrive before 1.2 s.
  int out = -1;
  const pid_t killed = StartTool(sync, out);
  ASSERT_GT(killed, 0);
  ASSERT_TRUE(WaitForLines(out, "добав.: ", 900));
  kill(killed, SIGKILL);
  FinishProgram(killed, out);
  EXPECT_EQ(IntegrityCheck(DatabaseFileOf(client)), "ok");
  {
    RecordingReporter reporter;
    ProgramFolder data(client, reporter);
    ProgramFolder server_data(server_folder, reporter);
    const int stored = data.GetStore().CountRecords();
    EXPECT_GT(stored, 0);
    EXPECT_LT(stored, kArticles);
    // Every stored record is whole: equal to the server's in every field.
    for (const Article& article : data.GetStore().ArticlesFromId(0, kArticles, WithText::kNo))
      EXPECT_EQ(StoredArticle(data, static_cast<int>(article.id)), StoredArticle(server_data, static_cast<int>(article.id)))
          << article.id;
  }

  // The next run completes and the copy equals the server's.
  const pid_t next = StartTool(sync, out);
  ASSERT_GT(next, 0);
  EXPECT_EQ(FinishProgram(next, out), 0);
  RecordingReporter reporter;
  ProgramFolder data(client, reporter);
  ProgramFolder server_data(server_folder, reporter);
  EXPECT_EQ(data.GetStore().CountRecords(), kArticles);
  for (int id : {1, 450, 451, 777, kArticles}) EXPECT_EQ(StoredArticle(data, id), StoredArticle(server_data, id));
}

}  // namespace
}  // namespace kalvoro
