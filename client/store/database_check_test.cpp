/*
 * Puts a program folder into each fault of a list and tests what the check reports, what the
 * program's start throws and which faults let an empty database take the file's place. The fault
 * tests run once per fault and skip those the machine cannot produce. The tests after them stand
 * alone: an intact database, repeated replacement, a replacement killed part way and a full disk.
 * Each test sets up its own DamagedFolder.
 */
#include "store/database_check.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "text/cp1251_literal.h"

#include "store/program_folder.h"
#include "store/damaged_folder.h"
#include "store/store.h"
#include "store/store_test_util.h"

namespace kalvoro {
namespace {

namespace fs = std::filesystem;
using namespace literals;
using testing::DamagedFolder;
using testing::FileBytes;
using testing::FolderFault;

class DatabaseCheckTest : public ::testing::TestWithParam<FolderFault> {};

TEST_P(DatabaseCheckTest, NamesTheFileAndChangesNothing) {
  DamagedFolder folder(&GetParam());
  if (!folder.Applied()) GTEST_SKIP() << "the machine does not allow this fault";
  const std::string before = FileBytes(folder.Database());
  // 100 ms instead of the default 1000 keeps the wait short where another process holds the file.
  const DatabaseCheck check = CheckDatabase(folder.Database(), 100);
  EXPECT_EQ(check.state, GetParam().expected) << check.message;
  const fs::path named = check.state == DatabaseState::kFolderMissing ? folder.Database().parent_path()
                                                                       : folder.Database();
  // The path is compared as it is with a cp1251 message, so the test folder's path has to read the
  // same in both encodings, as ASCII does.
  EXPECT_NE(check.message.find(named.string()), std::string::npos) << check.message;
  EXPECT_TRUE(FileBytes(folder.Database()) == before);
}

TEST_P(DatabaseCheckTest, ProgramStartStopsWithTheCheck) {
  DamagedFolder folder(&GetParam());
  if (!folder.Applied()) GTEST_SKIP() << "the machine does not allow this fault";
  testing::RecordingReporter reporter;
  try {
    ProgramFolder data(folder.Folder().string(), reporter);
    // Reached only when nothing was thrown; an exception of another type is not caught here and
    // fails the test as well.
    FAIL() << "opened";
  } catch (const DatabaseProblem& problem) {
    EXPECT_EQ(problem.Check().state, GetParam().expected);
  }
}

// A damaged or missing file gives way to a new empty database; the damaged
// one stays beside it as it was. Other faults are not the file's: nothing
// may replace an intact database.
TEST_P(DatabaseCheckTest, OnlyADamagedOrMissingFileGivesWayToANewOne) {
  DamagedFolder folder(&GetParam());
  if (!folder.Applied()) GTEST_SKIP() << "the machine does not allow this fault";
  const DatabaseCheck check = CheckDatabase(folder.Database(), 100);
  ASSERT_EQ(check.Replaceable(), GetParam().expected == DatabaseState::kDamaged ||
                                     GetParam().expected == DatabaseState::kFileMissing ||
                                     GetParam().expected == DatabaseState::kFolderMissing);
  if (!check.Replaceable()) return;
  const bool had_file = fs::exists(folder.Database());
  const std::string damaged = FileBytes(folder.Database());
  const fs::path aside = ReplaceWithEmptyDatabase(folder.Database());
  EXPECT_EQ(aside.empty(), !had_file);
  if (had_file) {
    EXPECT_EQ(aside, folder.Database().parent_path() / "kalvoro-damaged-1.db");
    EXPECT_TRUE(FileBytes(aside) == damaged);
  }
  EXPECT_TRUE(CheckDatabase(folder.Database()).Usable());
  testing::RecordingReporter reporter;
  // Opening through Store shows that the new file serves the program too, not only the check.
  EXPECT_EQ(Store(folder.Database().string(), reporter).CountRecords(), 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, DatabaseCheckTest, ::testing::ValuesIn(testing::FolderFaults()),
                         [](const auto& info) { return testing::TestName(info.param); });

TEST(DatabaseCheckTest, AnIntactDatabaseIsUsable) {
  DamagedFolder folder;
  EXPECT_TRUE(CheckDatabase(folder.Database()).Usable());
}

TEST(DatabaseCheckTest, EveryReplacedFileKeepsItsOwnName) {
  DamagedFolder folder(&testing::FolderFaults()[1]);
  const std::string first = FileBytes(folder.Database());
  // ReplaceWithEmptyDatabase() does not ask whether the file is damaged, so the second call sets
  // aside the intact empty database the first one made; number 1 is taken by then and it gets 2.
  ReplaceWithEmptyDatabase(folder.Database());
  const std::string second = FileBytes(folder.Database());
  EXPECT_EQ(ReplaceWithEmptyDatabase(folder.Database()), folder.Database().parent_path() / "kalvoro-damaged-2.db");
  EXPECT_TRUE(FileBytes(folder.Database().parent_path() / "kalvoro-damaged-1.db") == first);
  EXPECT_TRUE(FileBytes(folder.Database().parent_path() / "kalvoro-damaged-2.db") == second);
}

// Killed at any moment of a replacement, the process leaves under the file's
// name either the damaged file as it was or the new empty database; the
// damaged bytes are kept either way. The kills come ever later until one comes
// after the replacement has finished.
TEST(DatabaseCheckTest, AKilledReplacementLeavesTheOldFileOrTheNewDatabase) {
  DamagedFolder folder(&testing::FolderFaults()[1]);
  const fs::path file = folder.Database();
  const std::string damaged = FileBytes(file);
  bool finished = false;
  // The delay in microseconds runs 0, 100, 210, 331 and so on: small steps at first, about a tenth
  // longer each time later.
  for (useconds_t delay = 0; !finished && delay < 2'000'000; delay += 100 + delay / 10) {
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path())) fs::remove(entry.path());
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the fork.
    std::ofstream(file, std::ios::binary) << damaged;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {
        ReplaceWithEmptyDatabase(file);
      } catch (...) {
        // _exit() ends the child without the exit handlers and buffered output it copied from the
        // test process, and no exception may escape into the test's own code.
        _exit(1);
      }
      _exit(0);
    }
    ::usleep(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // True when the child ended by itself before the signal; a killed child gives false and the
    // next round waits longer.
    finished = WIFEXITED(status);
    ASSERT_TRUE(!finished || WEXITSTATUS(status) == 0) << "killed after " << delay << " us";
    if (FileBytes(file) == damaged) continue;
    EXPECT_TRUE(CheckDatabase(file).Usable()) << "killed after " << delay << " us";
    EXPECT_TRUE(FileBytes(file.parent_path() / "kalvoro-damaged-1.db") == damaged) << "killed after " << delay << " us";
  }
  // Fails when no replacement finished within the longest delay, so early kills alone cannot pass
  // the test.
  EXPECT_TRUE(finished);
}

// A new database on a full disk: the message names the file and the reason,
// and nothing half made is left to be taken for a database later.
TEST(DatabaseCheckTest, ANewDatabaseThatDoesNotFitLeavesNoFile) {
  DamagedFolder folder(&*std::find_if(testing::FolderFaults().begin(), testing::FolderFaults().end(),
                                      [](const FolderFault& fault) { return fault.expected == DatabaseState::kFileMissing; }));
  testing::SmallDisk disk(folder.Database().parent_path(), 64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no permission to mount a small file system";
  try {
    ReplaceWithEmptyDatabase(folder.Database());
    // Unlike FAIL() this does not return, so the folder is still looked at below.
    ADD_FAILURE() << "made on a full disk";
  } catch (const Error& error) {
    // The whole text is compared: it must give the final name, not the "-new" one the database is
    // made under.
    EXPECT_EQ(std::string(error.what()), std::string("Не могу создать базу данных "_cp) + folder.Database().string() +
                                             std::string(": недостаточно места на диске"_cp));
  }
  EXPECT_TRUE(fs::is_empty(folder.Database().parent_path()));
}

}  // namespace
}  // namespace kalvoro
