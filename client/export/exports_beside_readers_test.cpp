// The exports run in the program's own process, on the window's thread, while
// other threads read the same encyclopedia: the search worker on a connection
// of its own and the word list's background read through a store of its own.
// Nothing is shared between them but the file; CI runs this test under
// ThreadSanitizer, which reports any access to memory that one thread writes
// while another touches it without an order between them.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <latch>
#include <memory>
#include <string>
#include <thread>

#include "export/export_fixture.h"
#include "export/html_export.h"
#include "export/zim_export.h"
#include "search/attached_search_index.h"
#include "search/searcher.h"
#include "store/program_folder.h"
#include "store/store.h"
#include "text/cp1251_literal.h"

namespace kalvoro {
namespace {

using namespace literals;
namespace fs = std::filesystem;

constexpr int kArticles = 120;

// The background read of the word list only reads.
class NoWrites : public FlushFailureReporter {
 public:
  void ReportFlushFailure(const std::string&) override {}
};

class ExportsBesideReadersTest : public ExportFixture {
 protected:
  ExportsBesideReadersTest() {
    WriteFile(App() / "kalvoro.png", MakePng(96, 48));
    std::string contents(std::string_view("Статьи: "_cp));
    for (int i = 1; i <= kArticles; ++i) {
      const std::string title = std::string("КОЛОКОЛ "_cp) + std::to_string(i);
      contents += " ((" + title + "))";
      const std::string text = std::string("Колокол звонит к службе. ((КОЛОКОЛ "_cp) +
                               std::to_string(i % kArticles + 1) + std::string(")) '''Звон''' слышен далеко. @1@"_cp);
      AddArticle({.title = title, .text = text});
    }
    AddArticle({.title = "СОДЕРЖАНИЕ"_cp, .text = contents});
    AddPicture(1, "Колокольня"_cp, true, true);
    // As the program keeps it: attached to the store, built to its end.
    index_ = std::make_unique<search::AttachedSearchIndex>(Data());
    index_->Build([](int64_t, int64_t) { return true; });
  }
  ~ExportsBesideReadersTest() override { index_.reset(); }

  std::unique_ptr<search::AttachedSearchIndex> index_;
};

TEST_F(ExportsBesideReadersTest, HtmlAndZimExportsRunWhileTheSearchAndTheWordListRead) {
  const std::string database = Data().DatabaseFile();
  std::atomic<bool> exporting = true;
  std::latch readersStarted(2);
  std::atomic<int> searches = 0;
  std::atomic<int> wordLists = 0;
  // Each reader reads once before the exports start and goes on until they end.
  std::thread searchWorker([&] {
    search::Searcher searcher(database);
    do {
      EXPECT_EQ(searcher.Find("колокол", 20).total, kArticles + 1);  // the contents too
      if (searches++ == 0) readersStarted.count_down();
    } while (exporting);
  });
  std::thread wordList([&] {
    NoWrites noWrites;
    do {
      EXPECT_EQ(Store(database, noWrites).ReadWordList(WordOrder::kByTitle).titles.size(), size_t{kArticles + 1});
      if (wordLists++ == 0) readersStarted.count_down();
    } while (exporting);
  });
  readersStarted.wait();

  RecordingProgress htmlProgress;
  const ExportResult html = HtmlExport(Data(), RenderSettings{.site_address = "http://site"}).Run(htmlProgress);
  RecordingProgress zimProgress;
  const fs::path archive = App() / "kalvoro.zim";
  const ExportResult zim = ZimExport(Data(), RenderSettings{.site_address = "http://site"}, archive).Run(zimProgress);
  exporting = false;
  searchWorker.join();
  wordList.join();

  EXPECT_EQ(html.outcome, ExportOutcome::kFinished) << html.message;
  EXPECT_EQ(html.articles_written, kArticles + 1);
  EXPECT_TRUE(fs::is_regular_file(App() / "HTML" / "index.html"));
  EXPECT_EQ(zim.outcome, ExportOutcome::kFinished) << zim.message;
  EXPECT_EQ(zim.articles_written, kArticles + 1);
  EXPECT_TRUE(fs::is_regular_file(archive));
  EXPECT_GT(searches, 1);
  EXPECT_GT(wordLists, 1);
}

}  // namespace
}  // namespace kalvoro
