#include "page_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cp1251_literal.h"
#include "error.h"

namespace kalvoro {
namespace {

using namespace literals;

TEST(PageFilePath, TitleBecomesUtf8FileNameInCacheFolder) {
  EXPECT_EQ(PageFilePath("/app/Cache/", "ПРИМЕР"_cp), std::filesystem::path("/app/Cache/ПРИМЕР.html"));
  EXPECT_EQ(PageFilePath("/app/Cache/", "A B (C)"), std::filesystem::path("/app/Cache/A B (C).html"));
}

class BadTitleTest : public testing::TestWithParam<std::string> {};

TEST_P(BadTitleTest, TitleThatLeavesTheFolderIsRefused) {
  EXPECT_THROW(PageFilePath("/app/Cache/", GetParam()), Error);
}

INSTANTIATE_TEST_SUITE_P(Titles, BadTitleTest,
                         testing::Values("", ".", "..", "../ETC", "A/B", std::string("A\0B", 3)));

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
