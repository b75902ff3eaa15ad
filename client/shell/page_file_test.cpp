/*
 * Checks where a title's page file lies and how it is written: names that stay apart and inside
 * the cache folder, bytes kept as given, and errors thrown when writing fails. The full-disk test
 * mounts a small file system of its own and is skipped where that is not permitted.
 */
#include "shell/page_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "store/damaged_folder.h"
#include "testing/test_folders.h"
#include "text/test_titles.h"

namespace kalvoro {
namespace {

using namespace literals;

// The title goes in as CP1251 and the file name comes out as UTF-8: the same letters, other bytes.
TEST(PageFilePath, TitleBecomesUtf8FileNameInCacheFolder) {
  EXPECT_EQ(PageFilePath("/app/Cache/", "ПРИМЕР"_cp), std::filesystem::path("/app/Cache/ПРИМЕР.html"));
  EXPECT_EQ(PageFilePath("/app/Cache/", "A B (C)"), std::filesystem::path("/app/Cache/A B (C).html"));
}

TEST(PageFilePath, EveryTitleGetsAFileOfItsOwnInTheCacheFolder) {
  const std::filesystem::path cache("/app/Cache");
  std::set<std::filesystem::path> paths;
  for (const std::string& title : HardTitles()) {
    const std::filesystem::path path = PageFilePath("/app/Cache/", title);
    // A title that kept a separator would land in another folder and fail here.
    EXPECT_EQ(path.parent_path(), cache) << path;
    // insert() reports false for a path already in the set, that is, when two titles share a file.
    EXPECT_TRUE(paths.insert(path).second) << path;
  }
  EXPECT_EQ(PageFilePath("/app/Cache/", "AC/DC"), std::filesystem::path("/app/Cache/AC%2FDC.html"));
}

TEST(WritePageFile, WritesBytesUnchangedAndReplaces) {
  const auto path = std::filesystem::path(testing::NewTestFolder("page_file")) / "page.html";
  // 23 bytes, replaced by 13 below: any tail left over from the old text would show.
  WritePageFile(path, "old text that is longer");
  // Line ends and bytes that are not valid UTF-8 show any conversion on the way.
  const std::string bytes("<p>\xCF\xF0\xE8\r\n\x98</p>");
  WritePageFile(path, bytes);
  std::ifstream in(path, std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  EXPECT_EQ(read.str(), bytes);
}

// The folder does not exist, so the temporary file beside the page cannot be opened.
TEST(WritePageFile, UnwritablePathIsAnError) {
  EXPECT_THROW(WritePageFile("/nonexistent-folder/x.html", "x"), Error);
}

// A full cache disk: the message names the page file and what to do, no cut
// page stays to be shown later, and with room again the page is written.
TEST(WritePageFile, FullDiskLeavesNoPageAndSaysWhatToDo) {
  testing::DamagedFolder folder;
  const std::filesystem::path cache = folder.Folder() / "Cache";
  std::filesystem::create_directory(cache);
  testing::SmallDisk disk(cache, 64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no permission to mount a small file system";
  disk.Fill();
  const std::filesystem::path page = PageFilePath(cache.string() + "/", "СТАТЬЯ"_cp);
  // Half the size of the disk: too much while the filler is there, and small enough once it is
  // freed.
  const std::string text(32 * 1024, 'x');
  try {
    WritePageFile(page, text);
    ADD_FAILURE() << "written on a full disk";
  } catch (const Error& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find(Utf8ToCp1251Lossy(page.string())), std::string::npos) << message;
    // The system's reason and the advice are joined in one message, so both are searched for as
    // one run of text.
    EXPECT_NE(message.find("недостаточно места на диске. Освободите место на диске"_cp), std::string::npos) << message;
  }
  // Neither the page nor the temporary ".page.part" may stay behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache), {}), 1);  // the filler alone
  disk.Free();
  WritePageFile(page, text);
  EXPECT_EQ(testing::FileBytes(page), text);
}

}  // namespace
}  // namespace kalvoro
