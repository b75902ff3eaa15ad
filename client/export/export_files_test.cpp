/*
 * Checks the file operations against real files in the fixture's program folder, and the title
 * paths as plain values. The last test covers TemporaryOutput, whose working path lies in a folder
 * of its own.
 */
#include "export/export_files.h"

#include <gtest/gtest.h>

#include "text/cp1251_literal.h"
#include "export/export_fixture.h"
#include "export/temporary_output.h"

namespace kalvoro {
namespace {

using namespace literals;

TEST(TitleFilePathTest, NamesTheFileByTheTitleInUtf8) {
  // The title goes in as cp1251 and the path comes out as UTF-8.
  EXPECT_EQ(TitleFilePath("/x/files", "ПРИМЕР"_cp), std::filesystem::path("/x/files/ПРИМЕР.html"));
  // The extension is appended, not exchanged for what follows the title's own dot.
  EXPECT_EQ(TitleFilePath("/x/files", "A.B"), std::filesystem::path("/x/files/A.B.html"));
}

TEST(TitleFilePathTest, EveryTitleGetsAFileOfItsOwnInTheFolder) {
  // A slash left as it is would name a file B.html in a folder A.
  EXPECT_EQ(TitleFilePath("/x/files", "A/B"), std::filesystem::path("/x/files/A%2FB.html"));
  EXPECT_EQ(TitleFilePath("/x/files", ".."), std::filesystem::path("/x/files/...html"));
}

class ExportFilesTest : public ExportFixture {};

TEST_F(ExportFilesTest, WriteReplacesAnEarlierFileByteForByte) {
  const auto path = App() / "page.html";
  WriteWholeFile(path, "a much longer earlier text");
  // The length is given because the text holds a zero byte, where a plain C string would end after
  // 3 of the 5 bytes.
  WriteWholeFile(path, std::string_view("\xC0\r\n\0z", 5));
  EXPECT_EQ(ReadFile(path), std::string("\xC0\r\n\0z", 5));
}

TEST_F(ExportFilesTest, WriteFailureNamesThePath) {
  // A folder in the file's place cannot be opened for writing, which forces the failure.
  std::filesystem::create_directory(App() / "taken.html");
  try {
    WriteWholeFile(App() / "taken.html", "x");
    FAIL();
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find((App() / "taken.html").string()), std::string::npos);
  }
}

TEST_F(ExportFilesTest, CopyShowsTheBytesOnTheProgressBar) {
  // More than the copy's buffer of 65536 bytes, so several rounds are needed: three full ones make
  // 196608, and 3392 bytes remain.
  const std::string big(200000, 'x');
  WriteWholeFile(App() / "from", big);
  RecordingProgress progress;
  CopyFileWithProgress(App() / "from", App() / "to", progress);
  EXPECT_EQ(ReadFile(App() / "to"), big);
  EXPECT_EQ(progress.maximum, 200000);
  EXPECT_EQ(progress.position, 200000);
  EXPECT_THROW(CopyFileWithProgress(App() / "missing", App() / "to2", progress), Error);
  EXPECT_FALSE(std::filesystem::exists(App() / "to2"));
}

TEST_F(ExportFilesTest, EnsureFolderCreatesOneLevelAndAcceptsAnExistingFolder) {
  EXPECT_TRUE(EnsureFolder(App() / "new"));
  EXPECT_TRUE(EnsureFolder(App() / "new"));
  // The parent "a" is missing, and only one level is created.
  EXPECT_FALSE(EnsureFolder(App() / "a" / "b"));
  WriteWholeFile(App() / "file", "");
  EXPECT_FALSE(EnsureFolder(App() / "file"));
}

// A process that ends early removes its unfinished output, and no writer of
// that output left running can make a new one after it.
TEST_F(ExportFilesTest, LeftoversGoAndNoNewOutputFollowsThem) {
  const auto destination = App() / "out.zim";
  TemporaryOutput unfinished(destination);
  WriteWholeFile(unfinished.WorkingPath(), "part");
  TemporaryOutput::RemoveLeftovers(destination);
  EXPECT_FALSE(std::filesystem::exists(unfinished.WorkingPath().parent_path()));
  // Refused for the same destination after RemoveLeftovers(), while the other destination below
  // still gets its folder.
  EXPECT_THROW(TemporaryOutput{destination}, Error);
  TemporaryOutput other(App() / "other.zim");
  EXPECT_TRUE(std::filesystem::is_directory(other.WorkingPath().parent_path()));
}

}  // namespace
}  // namespace kalvoro
