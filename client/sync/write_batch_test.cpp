// What another reader of the file sees while batches are stored in a group.
#include "sync/write_batch.h"

#include <gtest/gtest.h>

#include <thread>

#include "store/database.h"
#include "store/store.h"
#include "sync/sync_test_support.h"

namespace kalvoro {
namespace {

using namespace sync_testing;

class WriteGroupTest : public ::testing::Test {
 protected:
  // Articles that a second connection finds on disk.
  int Flushed() {
    RecordingReporter reporter;
    return Store(path_, reporter).CountRecords();
  }

  void StoreBatch(int id) {
    WriteBatch batch(store_);
    Article article;
    article.id = id;
    article.title = "T";
    store_.Upsert(article);
    batch.Commit();
  }

  std::string path_ = NewTestFolder("group") + "kalvoro.db";
  bool created_ = (Database::Create(path_), true);
  RecordingReporter reporter_;
  Store store_{path_, reporter_};
};

// A group that is not due yet however slow the machine is.
constexpr std::chrono::hours kNeverDue{1};
constexpr std::chrono::milliseconds kSoonDue{20};

TEST_F(WriteGroupTest, BatchesShareAFlushUntilTheGroupEnds) {
  WriteGroup group(store_, kNeverDue);
  StoreBatch(1);
  group.FlushWhenDue();
  StoreBatch(2);
  EXPECT_EQ(Flushed(), 0);
  group.Finish();
  EXPECT_EQ(Flushed(), 2);
  // After the group a batch is flushed on its own.
  StoreBatch(3);
  EXPECT_EQ(Flushed(), 3);
}

TEST_F(WriteGroupTest, AGroupOpenForTheIntervalIsFlushedAndTheNextOneOpened) {
  WriteGroup group(store_, kSoonDue);
  StoreBatch(1);
  StoreBatch(2);
  std::this_thread::sleep_for(kSoonDue);
  group.FlushWhenDue();
  EXPECT_EQ(Flushed(), 2);
  StoreBatch(3);
  EXPECT_EQ(Flushed(), 2);
  group.Finish();
  EXPECT_EQ(Flushed(), 3);
}

TEST_F(WriteGroupTest, AGroupEndedEarlyKeepsItsBatches) {
  try {
    WriteGroup group(store_);
    StoreBatch(1);
    throw std::runtime_error("the run stopped");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Flushed(), 1);
}

}  // namespace
}  // namespace kalvoro
