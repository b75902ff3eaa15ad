/*
 * Runs the article loop over a test store with a recording progress in place of a window, and
 * checks the progress text by itself. The loop tests cover a full run, a cancel in the middle and
 * an empty table.
 */
#include "export/article_loop.h"

#include <gtest/gtest.h>

#include "text/cp1251_literal.h"
#include "export/export_fixture.h"

namespace kalvoro {
namespace {

using namespace literals;

TEST(ImportedTextTest, CountsAndCutsThePercentage) {
  struct Case {
    int done, total;
    std::string_view expected;
  };
  // The division cuts and never rounds up: 200 / 3 gives 66, and 99999 of 100000 gives 99, so 100%
  // waits for the last article. The last case multiplies to 3000000000, more than a 32-bit int
  // holds, so it needs the 64-bit product.
  const Case cases[] = {
      {1, 3, "Импортировано 1 статей из 3 (33%)"_cp},
      {2, 3, "Импортировано 2 статей из 3 (66%)"_cp},
      {3, 3, "Импортировано 3 статей из 3 (100%)"_cp},
      {99999, 100000, "Импортировано 99999 статей из 100000 (99%)"_cp},
      {30000000, 30000000, "Импортировано 30000000 статей из 30000000 (100%)"_cp},
  };
  for (const Case& c : cases) EXPECT_EQ(ImportedText(c.done, c.total), c.expected) << c.done;
}

class ArticleLoopTest : public ExportFixture {};

TEST_F(ArticleLoopTest, VisitsEveryRecordInTitleOrderWithProgress) {
  // Added out of title order, with a redirect and a prefixed record among them, since the loop
  // must sort and count them all alike.
  AddArticle({.title = "ВЕДРО"_cp, .text = ""});
  AddArticle({.title = "АРБУЗ"_cp, .text = "", .redirect = "1"});
  AddArticle({.title = "1 ЯНВАРЯ"_cp, .text = "", .prefix_type = "1"});
  RecordingProgress progress;
  std::vector<std::string> titles;
  ExportResult result;
  ForEachArticle(Data(), progress, [&](const std::string& title) { titles.push_back(title); }, result);
  EXPECT_EQ(result.outcome, ExportOutcome::kFinished);
  EXPECT_EQ(result.articles_written, 3);
  EXPECT_EQ(titles, Texts({"1 ЯНВАРЯ"_cp, "АРБУЗ"_cp, "ВЕДРО"_cp}));
  EXPECT_EQ(progress.maximum, 3);
  EXPECT_EQ(progress.position, 3);
  EXPECT_EQ(progress.texts, (std::vector<std::string>{ImportedText(1, 3), ImportedText(2, 3), ImportedText(3, 3)}));
}

TEST_F(ArticleLoopTest, StopsAfterTheArticleDuringWhichCancelWasAsked) {
  for (std::string_view title : {"А"_cp, "Б"_cp, "В"_cp, "Г"_cp}) AddArticle({.title = title, .text = ""});
  RecordingProgress progress;
  // Events are processed once before the first article and again after each text. The cancel
  // therefore comes up after the second text, and the loop sees it before it writes a third
  // article.
  progress.onEvents = [&] { progress.cancel = progress.texts.size() == 2; };
  int written = 0;
  ExportResult result;
  ForEachArticle(Data(), progress, [&](const std::string&) { ++written; }, result);
  EXPECT_EQ(result.outcome, ExportOutcome::kCancelled);
  EXPECT_EQ(written, 2);
  EXPECT_EQ(result.articles_written, 2);
}

TEST_F(ArticleLoopTest, EmptyTableWritesNothingAndFinishes) {
  RecordingProgress progress;
  ExportResult result;
  ForEachArticle(Data(), progress, [](const std::string&) { FAIL(); }, result);
  EXPECT_EQ(result.outcome, ExportOutcome::kFinished);
  EXPECT_EQ(result.articles_written, 0);
  // The maximum is set before the loop starts, so even an empty table reports it.
  EXPECT_EQ(progress.maximum, 0);
  EXPECT_TRUE(progress.texts.empty());
}

}  // namespace
}  // namespace kalvoro
