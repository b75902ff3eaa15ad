// A generated encyclopedia numbers its editions as a real one does: a later
// edition was edited later. Served by kalvoro-server, it fills an empty folder
// batch by batch in the new-texts phase; no article is left for the index
// phase to fetch on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "cli/tool_runs.h"
#include "store/store.h"
#include "sync/sync_test_support.h"

namespace kalvoro {
namespace {

using namespace sync_testing;

constexpr int kArticles = 1500;

// Every article of the folder in edition order, without texts.
std::vector<Article> ArticlesByEdition(const std::string& folder) {
  RecordingReporter reporter;
  ProgramFolder data(folder, reporter);
  return data.GetStore().ArticlesFromVersion(0, std::numeric_limits<int64_t>::min(), kArticles + 1, WithText::kNo);
}

TEST(GeneratedEncyclopediaTest, EditTimesFollowTheEditionsAndASyncTakesTheTextsInBatches) {
  const std::string served = NewTestFolder("generated");
  const ProcessResult generated = cli_testing::RunTool({"generate", "--articles", std::to_string(kArticles), served});
  ASSERT_EQ(generated.exitCode, 0) << generated.output;
  const std::vector<Article> articles = ArticlesByEdition(served);
  ASSERT_EQ(articles.size(), static_cast<size_t>(kArticles));
  EXPECT_TRUE(std::ranges::is_sorted(articles, {}, &Article::time));
  EXPECT_GT(articles.back().time, articles.front().time);

  ServerProcess server(served, {"--batch-texts", "100"});
  const ProcessResult run = cli_testing::RunTool(
      {"sync", NewTestFolder("copy"), "--site", server.Address(), "--texts", "full", "--pictures", "none"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("added " + std::to_string(kArticles) + ", changed 0, deleted 0"), std::string::npos)
      << run.output;
  const std::vector<std::string> requests = server.Requests();
  const auto count = [&](std::string_view path) {
    return std::ranges::count_if(requests, [&](const std::string& request) { return request.starts_with(path); });
  };
  EXPECT_EQ(count("/client/refresh"), 0);
  EXPECT_GE(count("/client/read"), kArticles / 100);
}

}  // namespace
}  // namespace kalvoro
