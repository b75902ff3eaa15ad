/*
 * Runs ClearFolder on real folders, covering read-only entries, links and a missing path.
 */
#include "sync/clear_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "sync/sync_test_support.h"

namespace kalvoro {
namespace {

namespace fs = std::filesystem;
using sync_testing::Exists;
using sync_testing::NewTestFolder;
using sync_testing::WriteFile;

TEST(ClearFolder, EmptiesTheFolderAndKeepsIt) {
  const std::string cache = NewTestFolder("cache");
  WriteFile(cache + "page.html", "x");
  fs::create_directories(cache + "sub/deeper");
  WriteFile(cache + "sub/deeper/page.html", "x");
  WriteFile(cache + "read-only.html", "x");
  fs::permissions(cache + "read-only.html", fs::perms::owner_read);
  // Without its write bit this folder does not let an ordinary user delete the page inside, so the
  // test depends on the bit being restored before the descent.
  fs::permissions(cache + "sub/deeper", fs::perms::owner_read | fs::perms::owner_exec);

  EXPECT_TRUE(ClearFolder(cache, true, false, false));
  EXPECT_TRUE(fs::is_directory(cache));
  EXPECT_TRUE(fs::is_empty(cache));
}

TEST(ClearFolder, RemovesLinksWithoutFollowingThem) {
  const std::string outside = NewTestFolder("outside");
  WriteFile(outside + "keep.txt", "keep");
  const std::string cache = NewTestFolder("cache");
  fs::create_directory_symlink(outside, cache + "link");

  // With remove_self set the cache folder goes too, which works only if the link inside it was
  // removed first.
  EXPECT_TRUE(ClearFolder(cache, true, false, true));
  EXPECT_FALSE(Exists(cache));
  // Following the link would have emptied the outside folder, so this file shows that only the
  // link went.
  EXPECT_TRUE(Exists(outside + "keep.txt"));
}

TEST(ClearFolder, FailsForAMissingFolder) {
  EXPECT_FALSE(ClearFolder(NewTestFolder("gone") + "missing/", true, false, false));
}

}  // namespace
}  // namespace kalvoro
