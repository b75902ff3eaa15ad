/*
 * Tests the font size default, the placeholder replacement and the making of the style sheet on
 * real files. The first two run as tables of cases; the MakeCss tests write templates into a fresh
 * folder, call MakeCss and compare style.css byte for byte. The failure cases also check the
 * message, that the old sheet survives and that no temporary file is left.
 */
#include "shell/style_sheet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>


#include "text/cp1251_literal.h"
#include "text/error.h"
#include "store/damaged_folder.h"
#include "testing/test_folders.h"

namespace kalvoro {
namespace {

namespace fs = std::filesystem;
using namespace literals;

struct ExpandCase {
  const char* line;
  int size;
  const char* expected;
};

class ExpandBaseSizeTest : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandBaseSizeTest, ReplacesEveryPlaceholderIgnoringCase) {
  EXPECT_EQ(ExpandBaseSize(GetParam().line, GetParam().size), GetParam().expected);
}

// A negative size passes through unchanged, and a placeholder without its closing "%" is left as
// text.
INSTANTIATE_TEST_SUITE_P(
    Lines, ExpandBaseSizeTest,
    ::testing::Values(ExpandCase{"body { font-size: %BASESIZE%; }", 14, "body { font-size: 14px; }"},
                    ExpandCase{"p { font-size: %basesize% }", 14, "p { font-size: 14px }"},
                    ExpandCase{"%BaseSize% %BASESIZE%", 9, "9px 9px"},
                    ExpandCase{"h1 { color: red }", 14, "h1 { color: red }"},
                    ExpandCase{"x: %BASESIZE%", -2, "x: -2px"},
                    ExpandCase{"%BASESIZE", 13, "%BASESIZE"}));

struct FontSizeCase {
  std::optional<std::string> stored;
  int expected;
};

class FontSizeOfTest : public ::testing::TestWithParam<FontSizeCase> {};

TEST_P(FontSizeOfTest, DefaultsTo13) { EXPECT_EQ(FontSizeOf(GetParam().stored), GetParam().expected); }

// A missing value and an empty one both give 13, while "-1" shows that no lower limit is applied.
INSTANTIATE_TEST_SUITE_P(Values, FontSizeOfTest,
                         ::testing::Values(FontSizeCase{std::nullopt, 13}, FontSizeCase{"", 13},
                                         FontSizeCase{"20", 20}, FontSizeCase{"-1", -1}));

// Only missing or empty values fall back to the default; a damaged one is reported.
TEST(FontSizeOf, UnreadableValueIsAnError) { EXPECT_THROW(FontSizeOf("big"), Error); }

class MakeCssTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = testing::NewTestFolder("style_sheet"); }
  // Binary mode keeps the line ends exactly as the test gives them. A failed write is not
  // reported, which the full disk case relies on.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(folder_ / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path folder_;
};

TEST_F(MakeCssTest, WritesSizeIntoEveryLineWithCrLf) {
  // The second line has no line end, yet the sheet must close it with CR LF.
  Write("style.css.tpl", "body { font-size: %BASESIZE% }\nh1 { font-size: %basesize% }");
  Write("style.css", "old");
  MakeCss(folder_, 14, ColourMode::kDay);
  EXPECT_EQ(Read("style.css"), "body { font-size: 14px }\r\nh1 { font-size: 14px }\r\n");
  EXPECT_FALSE(fs::exists(folder_ / "style.css.new"));
}

TEST_F(MakeCssTest, TemplateWithoutPlaceholderIsCopiedLineByLine) {
  // The CR LF ends must come out single, not doubled, and the blank line must stay.
  Write("style.css.tpl", "a {}\r\nb {}\r\n\r\nc {}\r\n");
  MakeCss(folder_, 13, ColourMode::kDay);
  EXPECT_EQ(Read("style.css"), "a {}\r\nb {}\r\n\r\nc {}\r\n");
}

TEST_F(MakeCssTest, StepsUpAndDownGiveTheFirstSheetAgain) {
  Write("style.css.tpl", "p { font-size: %BASESIZE% }\n");
  MakeCss(folder_, 13, ColourMode::kDay);
  const std::string first = Read("style.css");
  // Each sheet is made from the template and not from the sheet before it, so ten steps up to 23
  // and ten back down to 13 leave no trace.
  for (int size = 14; size <= 23; ++size) MakeCss(folder_, size, ColourMode::kDay);
  for (int size = 22; size >= 13; --size) MakeCss(folder_, size, ColourMode::kDay);
  EXPECT_EQ(Read("style.css"), first);
}

TEST_F(MakeCssTest, NightModeWritesFromTheNightTemplate) {
  Write("style.css.tpl", "body { background: #ffffff }\n");
  Write("style-night.css.tpl", "body { background: #000000; font-size: %BASESIZE% }\n");
  MakeCss(folder_, 15, ColourMode::kNight);
  EXPECT_EQ(Read("style.css"), "body { background: #000000; font-size: 15px }\r\n");
  // Going back to day must replace the night sheet completely, with nothing of it carried over.
  MakeCss(folder_, 15, ColourMode::kDay);
  EXPECT_EQ(Read("style.css"), "body { background: #ffffff }\r\n");
}

// The night template is the program's own: a folder without it gets the copy
// built into the program, which is the shipped file.
TEST_F(MakeCssTest, NightModeWithoutItsTemplateUsesTheBuiltInOne) {
  Write("style.css.tpl", "body { background: #ffffff }\n");
  MakeCss(folder_, 15, ColourMode::kNight);
  std::ifstream shipped(KALVORO_SOURCE_DIR "/data/sample/style-night.css.tpl", std::ios::binary);
  // The expected sheet is worked out from the shipped file with the same expansion, so the test
  // fails when the built-in copy and that file drift apart.
  std::string expected, line;
  while (std::getline(shipped, line)) expected += ExpandBaseSize(line, 15) + "\r\n";
  // Guards the comparison: the shipped template must really contain a placeholder for the size to
  // show up.
  ASSERT_NE(expected.find("font-size: 15px"), std::string::npos);
  EXPECT_EQ(Read("style.css"), expected);
  // The built-in copy is used from memory and must not be written into the folder.
  EXPECT_FALSE(fs::exists(folder_ / "style-night.css.tpl"));
}

// A missing or unreadable template and a full disk: the message names the
// file and what to do, the old sheet stays whole and nothing half made is left.
TEST_F(MakeCssTest, AFailureKeepsTheOldSheetAndSaysWhatToDo) {
  // file is the one the message must name, and reason the text that must follow its path, running
  // into the start of the advice.
  struct Case {
    const char* name;
    std::function<void()> damage;
    std::string file;
    std::string reason;
  } cases[] = {
      {"missing template", [] {}, "style.css.tpl", std::string("файл или каталог не найден. Верните этот файл"_cp)},
      {"template unreadable", [&] { fs::create_directory(folder_ / "style.css.tpl"); }, "style.css.tpl",
       std::string("это каталог, а не файл. Верните этот файл"_cp)},
      {"full disk", [&] { Write("style.css.tpl", std::string(64 * 1024, 'p')); }, "style.css.new",
       std::string("недостаточно места на диске. Освободите место"_cp)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // Lives for one round of the loop, so the small disk is gone before the next case empties the
    // folder.
    std::optional<testing::SmallDisk> disk;
    if (std::string_view(c.name) == "full disk") {
      disk.emplace(folder_, 32 * 1024);
      // Where the small disk cannot be mounted, this case is passed over without failing the test.
      if (!disk->Mounted()) continue;
    }
    // Written before the damage, while the small disk still has room for it.
    Write("style.css", "old");
    c.damage();
    try {
      MakeCss(folder_, 14, ColourMode::kDay);
      // Reached only when MakeCss did not throw; without it a missing error would go unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find((folder_ / c.file).string() + ": " + c.reason), std::string::npos) << message;
    }
    // Checked after every failure: the old content must be untouched, whether the template or the
    // output was at fault.
    EXPECT_EQ(Read("style.css"), "old");
    EXPECT_FALSE(fs::exists(folder_ / "style.css.new"));
  }
}

}  // namespace
}  // namespace kalvoro
