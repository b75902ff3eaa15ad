// Both exports of the sample encyclopedia of the program folder: every
// address in every exported page leads to a file of the export folder, and
// the lexicon holds one entry per article, equal to its lexicon page.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>

#include "store/store.h"
#include "text/cp1251.h"
#include "store/program_folder.h"
#include "export/export_files.h"
#include "render/page_formatter.h"
#include "export/export_fixture.h"
#include "export/html_export.h"
#include "export/run_and_wait.h"
#include "export/vq_export.h"
#include "testing/test_folders.h"

namespace kalvoro {
namespace {

namespace fs = std::filesystem;

// The file a relative address names, its escapes undone as a browser does.
std::string FileOfAddress(const std::string& address) {
  std::string file;
  for (size_t i = 0; i < address.size(); ++i) {
    // Only "%" with two hex digits after it is an escape: "a%20b" becomes "a b", while "100%"
    // stays as it is.
    if (address[i] == '%' && i + 2 < address.size() && std::isxdigit(static_cast<unsigned char>(address[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(address[i + 2]))) {
      file += static_cast<char>(std::stoi(address.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      file += address[i];
    }
  }
  return file;
}

// Works on a copy of the sample in a test folder, so that the exports write there and not beside
// the build's programs. Each test gets a fresh copy and its own ProgramFolder; the programs
// themselves still run from the build folder.
class SampleExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* programs = std::getenv("KALVORO_APP_DIR");
    // Skipping here leaves app_ empty. TearDown runs even so and relies on that to remove nothing.
    if (!programs || !fs::exists(fs::path(programs) / "DB" / "kalvoro.db"))
      GTEST_SKIP() << "the sample encyclopedia is not built in the program folder";
    app_ = testing::NewTestFolder("sample");
    for (const char* entry : {"DB", "Images", "style.css", "kalvoro.png"})
      fs::copy(fs::path(programs) / entry, app_ / entry, fs::copy_options::recursive);
    programs_ = std::string(programs) + "/";
    data_ = std::make_unique<ProgramFolder>(app_.string(), reporter_);
    titles_ = data_->GetStore().AllTitles();
  }
  void TearDown() override {
    // The ProgramFolder goes first, as it was opened on the folder that is removed next.
    data_.reset();
    if (!app_.empty()) fs::remove_all(app_);
  }

  fs::path app_;
  std::string programs_;  // the build's programs, apart from the encyclopedia
  testing::FailingReporter reporter_;
  std::unique_ptr<ProgramFolder> data_;
  std::vector<std::string> titles_;
};

TEST_F(SampleExportTest, EveryAddressInTheExportedPagesLeadsIntoTheExportFolder) {
  RecordingProgress progress;
  ASSERT_EQ(HtmlExport(*data_, {}).Run(progress).outcome, ExportOutcome::kFinished);
  const fs::path pages = app_ / "HTML" / "files";
  // Captures what stands between the double quotes of an href or src written in lower case.
  const std::regex address("(?:href|src)=\"([^\"]*)\"");
  int checked = 0;
  for (const auto& file : fs::directory_iterator(pages)) {
    const std::string page = ReadFile(file.path());
    for (std::sregex_iterator it(page.begin(), page.end(), address), end; it != end; ++it) {
      std::string target = (*it)[1];
      if (target.rfind("http://", 0) == 0 || target.rfind("mailto:", 0) == 0) continue;
      // The fragment is cut before the escapes are undone, so that an escaped "#" (%23) stays part
      // of the file name. Without a "#" the whole address is kept.
      target = target.substr(0, target.find('#'));
      if (target.empty()) continue;  // a place in the same page
      ++checked;
      // Undoing the escapes first yields cp1251 bytes, which are then converted together with the
      // unescaped ones to the UTF-8 name on disk.
      EXPECT_TRUE(fs::is_regular_file(pages / Cp1251ToUtf8(FileOfAddress(target))))
          << file.path().filename() << " -> " << Cp1251ToUtf8(target);
    }
  }
  // Guards against passing without having checked anything, for example if the pattern no longer
  // matched the pages.
  EXPECT_GT(checked, static_cast<int>(titles_.size()));
  const fs::path contents = pages / "СОДЕРЖАНИЕ.html";
  EXPECT_TRUE(fs::is_regular_file(contents));
  for (const std::string& title : titles_) EXPECT_TRUE(fs::is_regular_file(TitleFilePath(pages, title)));
}

TEST_F(SampleExportTest, LexiconHoldsEveryArticleAsItsFlattenedLexiconPage) {
  RecordingProgress progress;
  ASSERT_EQ(VqExport(*data_, {}, programs_).Run(progress, false).outcome, ExportOutcome::kFinished);
  const auto info = RunAndWait(programs_, app_.string() + "/", {"vqpack", "-info", "kalvoro.vq"});
  ASSERT_TRUE(info && info->succeeded);
  // The line break belongs to the search: without it a count of 41 would also be found in "words =
  // 412".
  EXPECT_NE(info->output.find("words = " + std::to_string(titles_.size()) + "\n"), std::string::npos);
  EXPECT_NE(info->output.find("sorted\n"), std::string::npos);

  const auto unpacked = RunAndWait(programs_, app_.string() + "/", {"vqpack", "-u", "kalvoro.vq", "unpacked.txt"});
  ASSERT_TRUE(unpacked && unpacked->succeeded);
  std::map<std::string, std::string> entries;
  std::istringstream lines(ReadFile(app_ / "unpacked.txt"));
  for (std::string line; std::getline(lines, line);) {
    // The first two spaces in a row end the title; later ones belong to the article.
    const size_t separator = line.find("  ");
    ASSERT_NE(separator, std::string::npos) << line;
    // emplace refuses a title that is already there, so a duplicate entry fails here.
    EXPECT_TRUE(entries.emplace(line.substr(0, separator), line.substr(separator + 2)).second) << line;
  }
  // With equal counts and no duplicates, finding each title below also proves that the lexicon has
  // no entry beyond them.
  ASSERT_EQ(entries.size(), titles_.size());
  PageFormatter formatter(*data_, {}, PageContext::Exported(data_->ImagesFolder()));
  for (const std::string& title : titles_) {
    std::string expected = VqSourceLine(title, formatter.BuildVqPage(title));
    // "abc \r\n" has its last kept character at index 2 and is cut from 3. For a line of blanks
    // only, npos + 1 is 0 and nothing remains.
    expected.erase(expected.find_last_not_of(" \r\n") + 1);  // the packer trims each source line
    // A title missing from the lexicon gets an empty entry here, and the comparison below then
    // fails with that title in its message.
    std::string& unpackedLine = entries[title];
    // getline takes off only the "\n", so a line ended by "\r\n" still carries its "\r".
    if (!unpackedLine.empty() && unpackedLine.back() == '\r') unpackedLine.pop_back();
    EXPECT_EQ(title + "  " + unpackedLine, expected)
        << Cp1251ToUtf8(title);
  }
}

}  // namespace
}  // namespace kalvoro
