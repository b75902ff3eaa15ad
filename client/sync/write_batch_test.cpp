// What another reader of the file sees while batches are stored in a group.
#include "write_batch.h"

#include <gtest/gtest.h>

#include <thread>

#include "database.h"
#include "sync_test_support.h"

namespace kalvoro {
namespace {

using namespace sync_testing;

class WriteGroupTest : public ::testing::Test {
 protected:
  // Articles that a second connection finds on disk.
  int Flushed() {
    Database reader = Database::Open(path_);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(reader.Handle(), "SELECT count(*) FROM articles", -1, &count, nullptr);
    sqlite3_step(count);
    const int result = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    return result;
  }

  void StoreBatch(int id) {
    WriteBatch batch(database_);
    database_.Exec("INSERT INTO articles (id, title) VALUES (" + std::to_string(id) + ", 'T')");
    batch.Commit();
  }

  std::string path_ = NewFolder("group") + "kalvoro.db";
  Database database_ = Database::Create(path_);
};

TEST_F(WriteGroupTest, BatchesShareAFlushUntilTheIntervalHasPassed) {
  WriteGroup group(database_);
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
    WriteGroup group(database_);
    StoreBatch(1);
    throw std::runtime_error("the run stopped");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Flushed(), 1);
}

}  // namespace
}  // namespace kalvoro
