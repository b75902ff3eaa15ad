#include "page_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "cp1251_literal.h"
#include "error.h"
#include "test_titles.h"

namespace kalvoro {
namespace {

using namespace literals;

TEST(PageFilePath, TitleBecomesUtf8FileNameInCacheFolder) {
  EXPECT_EQ(PageFilePath("/app/Cache/", "ПРИМЕР"_cp), std::filesystem::path("/app/Cache/ПРИМЕР.html"));
  EXPECT_EQ(PageFilePath("/app/Cache/", "A B (C)"), std::filesystem::path("/app/Cache/A B (C).html"));
}

TEST(PageFilePath, EveryTitleGetsAFileOfItsOwnInTheCacheFolder) {
  const std::filesystem::path cache("/app/Cache");
  std::set<std::filesystem::path> paths;
  for (const std::string& title : HardTitles()) {
    const std::filesystem::path path = PageFilePath("/app/Cache/", title);
    EXPECT_EQ(path.parent_path(), cache) << path;
    EXPECT_TRUE(paths.insert(path).second) << path;
  }
  EXPECT_EQ(PageFilePath("/app/Cache/", "AC/DC"), std::filesystem::path("/app/Cache/AC%2FDC.html"));
}

TEST(WritePageFile, WritesBytesUnchangedAndReplaces) {
  const auto path = std::filesystem::temp_directory_path() / "kalvoro_page_file_test.html";
  WritePageFile(path, "old text that is longer");
  const std::string bytes("<p>\xCF\xF0\xE8\r\n\x98</p>");
  WritePageFile(path, bytes);
  std::ifstream in(path, std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  EXPECT_EQ(read.str(), bytes);
  std::filesystem::remove(path);
}

TEST(WritePageFile, UnwritablePathIsAnError) {
  EXPECT_THROW(WritePageFile("/nonexistent-folder/x.html", "x"), Error);
}

}  // namespace
}  // namespace kalvoro
