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

TEST_F(WriteGroupTest, BatchesShareAFlushUntilTheIntervalHasPassed) {
  WriteGroup group(store_);
  StoreBatch(1);
  group.FlushWhenDue();
  StoreBatch(2);
  EXPECT_EQ(Flushed(), 0);
  std::this_thread::sleep_for(WriteGroup::kInterval);
  group.FlushWhenDue();
  EXPECT_EQ(Flushed(), 2);
  StoreBatch(3);
  EXPECT_EQ(Flushed(), 2);
  group.Finish();
  EXPECT_EQ(Flushed(), 3);
  // After the group a batch is flushed on its own.
  StoreBatch(4);
  EXPECT_EQ(Flushed(), 4);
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
