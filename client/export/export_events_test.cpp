/*
 * Passes lines straight to an ExportEventReader, without a child process: first those the writing
 * functions make, then broken and foreign ones. The checks look at what reaches the recording
 * progress and at what Outcome() returns.
 */
#include "export/export_events.h"

#include <gtest/gtest.h>

#include "export/export_fixture.h"
#include "text/cp1251_literal.h"

namespace kalvoro {
namespace {

using namespace literals;

TEST(ExportEventsTest, ProgressEventsReachTheProgressAsTheyWereShown) {
  RecordingProgress progress;
  ExportEventReader reader(progress);
  reader.Read(ProgressEventLine(477, 1, "Импортировано 1 статей из 477 (0%)"_cp));
  // The position comes from its own field, so a text without any count still moves it to 477.
  reader.Read(ProgressEventLine(477, 477, "Запись архива и поисковых указателей..."_cp));
  EXPECT_EQ(progress.maximum, 477);
  EXPECT_EQ(progress.position, 477);
  EXPECT_EQ(progress.texts,
            Texts({"Импортировано 1 статей из 477 (0%)"_cp, "Запись архива и поисковых указателей..."_cp}));
  // Progress alone, even at its maximum, is no outcome.
  EXPECT_FALSE(reader.Outcome());
}

TEST(ExportEventsTest, EachOutcomeComesBackWithItsCountAndMessage) {
  const ExportResult results[] = {
      {ExportOutcome::kFinished, 477, std::string("Экспорт в формат ZIM закончен. Файл /tmp/Энциклопедия.zim"_cp)},
      {ExportOutcome::kCancelled, 12, ""},
      // A byte cp1251 leaves unassigned comes back too.
      {ExportOutcome::kFailed, 3, std::string("Не могу создать файл \"a"_cp) + "\x98" + "b\""},
  };
  for (const ExportResult& sent : results) {
    RecordingProgress progress;
    // A new reader for each result, so that an outcome kept from the line before cannot pass for
    // this one.
    ExportEventReader reader(progress);
    reader.Read(OutcomeEventLine(sent));
    ASSERT_TRUE(reader.Outcome()) << sent.message;
    EXPECT_EQ(reader.Outcome()->outcome, sent.outcome);
    EXPECT_EQ(reader.Outcome()->articles_written, sent.articles_written);
    EXPECT_EQ(reader.Outcome()->message, sent.message);
  }
}

TEST(ExportEventsTest, AFailureWithoutACountKeepsTheLastProgressCount) {
  RecordingProgress progress;
  ExportEventReader reader(progress);
  reader.Read(ProgressEventLine(10, 7, "Импортировано 7 статей из 10 (70%)"_cp));
  // This line has no "articles" field, so the 7 expected below can come only from the progress
  // event before it.
  reader.Read(FailureEventLine("Недостаточно места на диске: /mnt"_cp));
  ASSERT_TRUE(reader.Outcome());
  EXPECT_EQ(reader.Outcome()->outcome, ExportOutcome::kFailed);
  EXPECT_EQ(reader.Outcome()->articles_written, 7);
  EXPECT_EQ(reader.Outcome()->message, "Недостаточно места на диске: /mnt"_cp);
}

// A library's notes, a text that only looks like a count and broken events
// change nothing.
TEST(ExportEventsTest, LinesThatAreNoEventsArePassedOver) {
  // The plain texts, the empty line and the cut-off object fail to parse, and the array parses but
  // is no object. The others are objects with one bad field each: a maximum in quotes, an outcome
  // name outside the table, and an event kind that is a number and so reads as empty.
  const char* lines[] = {
      "Resolve redirect",
      "Импортировано 5 статей из 10 (50%)",
      "",
      "[1,2]",
      "{\"event\":\"progress\",\"maximum\":\"10\",\"position\":5,\"text\":\"x\"}",
      "{\"event\":\"outcome\",\"outcome\":\"done\",\"articles\":5,\"message\":\"x\"}",
      "{\"event\":7}",
      "{\"event\":\"progress\",\"maximum\":10,",
  };
  RecordingProgress progress;
  ExportEventReader reader(progress);
  for (const char* line : lines) reader.Read(line);
  // Still -1, so SetMaximum was not called, not even for the event whose position was valid.
  EXPECT_EQ(progress.maximum, -1);
  EXPECT_TRUE(progress.texts.empty());
  EXPECT_FALSE(reader.Outcome());
}

}  // namespace
}  // namespace kalvoro
