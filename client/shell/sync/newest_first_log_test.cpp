/*
 * Checks the order of lines written by the timer and by a direct Flush, and that clearing also
 * cancels lines not yet written.
 */
#include "shell/sync/newest_first_log.h"

#include <gtest/gtest.h>

#include <QTest>

namespace kalvoro {
namespace {

TEST(NewestFirstLog, LinesComeOutNewestFirstOnceEventsAreHandled) {
  NewestFirstLog log;
  log.AddLine("one");
  log.AddLine("two");
  QTest::qWait(20);
  EXPECT_EQ(log.toPlainText(), "two\none");
  log.AddLine("three");
  log.AddLine("four");
  log.Flush();
  EXPECT_EQ(log.toPlainText(), "four\nthree\ntwo\none");
}

TEST(NewestFirstLog, ClearingDropsTheLinesHeldBack) {
  NewestFirstLog log;
  log.AddLine("one");
  log.Flush();
  log.AddLine("two");
  log.ClearLines();
  // The wait gives a timer left running the chance to fire, which would bring "two" back.
  QTest::qWait(20);
  EXPECT_TRUE(log.toPlainText().isEmpty());
  log.AddLine("three");
  log.Flush();
  EXPECT_EQ(log.toPlainText(), "three");
}

}  // namespace
}  // namespace kalvoro
