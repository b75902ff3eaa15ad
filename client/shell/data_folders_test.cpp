/*
 * Checks how the program's folders are chosen, prepared and filled. A table feeds hand-made
 * FolderFacts to DataFolders::Choose and compares the resulting paths. The installed-program tests
 * build a real tree under a test folder and run PrepareDataFolders and CopySampleEncyclopedia on
 * it, with Write setting files up and Read comparing them afterwards. The last tests go one step
 * back and check what ReadFolderFacts itself gathers from the disk.
 */
#include "shell/data_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "testing/test_folders.h"
#include "text/error.h"

namespace kalvoro {
namespace {

namespace fs = std::filesystem;

// One row of the table: the facts at the start and the folders they must lead to. The name becomes
// part of the test's name, so it has to be unique and made of letters, digits and underscores.
struct ChoiceCase {
  const char* name;
  FolderFacts facts;
  FolderKind kind;
  const char* encyclopedia;
  const char* cache;
};

FolderFacts Facts(bool writable, bool has_db) {
  FolderFacts facts;
  facts.program_folder = "/opt/kalvoro/";
  facts.program_folder_writable = writable;
  facts.program_folder_has_db = has_db;
  facts.home = "/home/reader";
  return facts;
}

// Works on a copy of the facts and returns it, so that a table row can alter them within one
// expression. A lambda without captures converts to the function pointer.
FolderFacts With(FolderFacts facts, void (*change)(FolderFacts&)) {
  change(facts);
  return facts;
}

class DataFoldersChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(DataFoldersChoiceTest, ChoosesTheEncyclopediaAndItsCache) {
  const DataFolders folders = DataFolders::Choose(GetParam().facts);
  EXPECT_EQ(folders.kind, GetParam().kind);
  EXPECT_EQ(folders.encyclopedia, GetParam().encyclopedia);
  EXPECT_EQ(folders.cache, GetParam().cache);
  EXPECT_EQ(folders.shared, "/opt/share/kalvoro/");
  // The programs a window runs stay beside the program, wherever the encyclopedia is.
  EXPECT_EQ(folders.programs, "/opt/kalvoro/");
  EXPECT_EQ(folders.Kept("/media/stick/enc").programs, "/opt/kalvoro/");
}

// Rows in which several choices compete fix their order: a given folder wins over a portable one,
// and a portable one over a kept one. Portable needs both facts, so a read-only folder with DB/
// and a writable one without it both end in the user's own folder.
INSTANTIATE_TEST_SUITE_P(
    Starts, DataFoldersChoiceTest,
    ::testing::Values(
        ChoiceCase{"portable", Facts(true, true), FolderKind::kPortable, "/opt/kalvoro/", "/opt/kalvoro/Cache/"},
        ChoiceCase{"portable_before_a_kept_choice",
                   With(Facts(true, true), [](FolderFacts& f) { f.kept = "/media/stick/enc"; }), FolderKind::kPortable,
                   "/opt/kalvoro/", "/opt/kalvoro/Cache/"},
        ChoiceCase{"read_only_folder_with_db", Facts(false, true), FolderKind::kUser, "/home/reader/.local/share/kalvoro/",
                   "/home/reader/.cache/kalvoro/pages/"},
        ChoiceCase{"writable_folder_without_db", Facts(true, false), FolderKind::kUser,
                   "/home/reader/.local/share/kalvoro/", "/home/reader/.cache/kalvoro/pages/"},
        ChoiceCase{"xdg_folders", With(Facts(false, false), [](FolderFacts& f) {
                     // One value lacks the closing slash and the other has it; both must come out
                     // with a single slash before kalvoro/.
                     f.data_home = "/data/x";
                     f.cache_home = "/fast/cache/";
                   }),
                   FolderKind::kUser, "/data/x/kalvoro/", "/fast/cache/kalvoro/pages/"},
        ChoiceCase{"relative_xdg_folders_are_ignored", With(Facts(false, false), [](FolderFacts& f) {
                     // The XDG rules demand absolute paths, so both values count as unset and the
                     // defaults under $HOME apply.
                     f.data_home = "data";
                     f.cache_home = "cache";
                   }),
                   FolderKind::kUser, "/home/reader/.local/share/kalvoro/", "/home/reader/.cache/kalvoro/pages/"},
        ChoiceCase{"kept_choice", With(Facts(false, false), [](FolderFacts& f) { f.kept = "/media/stick/enc"; }),
                   FolderKind::kKept, "/media/stick/enc/", "/media/stick/enc/Cache/"},
        ChoiceCase{"given_folder_first", With(Facts(true, true), [](FolderFacts& f) {
                     // The path is also normalized: "." drops out and "a/.." cancels itself, which
                     // leaves /srv/enc/b/.
                     f.given = "/srv/enc/./a/../b";
                     f.kept = "/media/stick/enc";
                   }),
                   FolderKind::kGiven, "/srv/enc/b/", "/srv/enc/b/Cache/"}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// A missing file reads as an empty string, so a comparison with the expected text fails without an
// exception.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The temporary stream closes at the end of the statement, so a Read that follows sees the whole
  // text.
  std::ofstream(path, std::ios::binary) << text;
}

// An installed program's surroundings: its folder, the packaged files, a home.
class InstalledFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testing::NewTestFolder("installed");
    fs::create_directories(root_ + "usr/bin");
    for (const char* name : {"style.css.tpl", "style-night.css.tpl", "style.css", "kalvoro.png"})
      Write(root_ + "usr/share/kalvoro/" + name, std::string("packaged ") + name);
    FolderFacts facts;
    // The writable and DB facts stay false and the XDG values empty, which leads to
    // home/.local/share/kalvoro/ and home/.cache/kalvoro/pages/ below root_.
    facts.program_folder = root_ + "usr/bin/";
    facts.home = root_ + "home";
    folders_ = DataFolders::Choose(facts);
  }

  std::string root_;
  DataFolders folders_;
};

TEST_F(InstalledFoldersTest, FirstStartGetsTheStyleFilesAndLinksThemBesideThePages) {
  ASSERT_EQ(folders_.kind, FolderKind::kUser);
  EXPECT_TRUE(folders_.AwaitsEncyclopedia());
  PrepareDataFolders(folders_);
  EXPECT_EQ(Read(folders_.encyclopedia + "style-night.css.tpl"), "packaged style-night.css.tpl");
  EXPECT_TRUE(fs::is_directory(folders_.cache));
  // A page file of the cache finds the encyclopedia's own style sheet, also once it is rewritten.
  Write(folders_.encyclopedia + "style.css", "rewritten");
  EXPECT_EQ(Read(folders_.cache + "../style.css"), "rewritten");
  EXPECT_EQ(Read(folders_.cache + "../kalvoro.png"), "packaged kalvoro.png");
}

TEST_F(InstalledFoldersTest, TheReadersEditedStyleSheetsStay) {
  Write(folders_.encyclopedia + "style.css.tpl", "edited");
  PrepareDataFolders(folders_);
  // The second run meets the files and links of the first and must neither fail nor replace the
  // edited sheet.
  PrepareDataFolders(folders_);
  EXPECT_EQ(Read(folders_.encyclopedia + "style.css.tpl"), "edited");
  EXPECT_EQ(Read(folders_.cache + "../style.css"), "packaged style.css");
}

TEST_F(InstalledFoldersTest, TheSampleIsCopiedWhole) {
  EXPECT_FALSE(folders_.Sample());
  // Without a packaged sample the copy must throw, not quietly do nothing.
  EXPECT_THROW(CopySampleEncyclopedia(folders_), Error);
  Write(root_ + "usr/share/kalvoro/sample/DB/kalvoro.db", "database");
  Write(root_ + "usr/share/kalvoro/sample/Images/abc/1.jpg", "picture");
  ASSERT_TRUE(folders_.Sample());
  PrepareDataFolders(folders_);
  CopySampleEncyclopedia(folders_);
  EXPECT_EQ(Read(folders_.encyclopedia + "DB/kalvoro.db"), "database");
  EXPECT_EQ(Read(folders_.encyclopedia + "Images/abc/1.jpg"), "picture");
  EXPECT_FALSE(fs::exists(folders_.encyclopedia + "DB/kalvoro.db.new"));
  EXPECT_FALSE(folders_.AwaitsEncyclopedia());
}

TEST_F(InstalledFoldersTest, AGivenFolderMustBeThere) {
  FolderFacts facts;
  facts.program_folder = root_ + "usr/bin/";
  // A given folder is not created when it is missing, unlike the user's own one: a mistyped path
  // ends in an Error and leaves nothing on the disk.
  facts.given = root_ + "nowhere";
  EXPECT_THROW(PrepareDataFolders(DataFolders::Choose(facts)), Error);
  EXPECT_FALSE(fs::exists(root_ + "nowhere"));
}

TEST(FolderFacts, KeptChoiceCountsWhileItHoldsADatabase) {
  const std::string kept = testing::NewTestFolder("kept");
  EXPECT_FALSE(ReadFolderFacts("/usr/bin/", std::nullopt, kept).kept);
  Write(kept + "DB/kalvoro.db", "database");
  EXPECT_EQ(ReadFolderFacts("/usr/bin/", std::nullopt, kept).kept, kept);
}

TEST(FolderFacts, SeesTheDatabaseBesideTheProgramAndMakesTheGivenFolderAbsolute) {
  const std::string program = testing::NewTestFolder("program");
  EXPECT_FALSE(ReadFolderFacts(program, std::nullopt, std::nullopt).program_folder_has_db);
  // An empty DB folder is enough for this fact, while a kept choice is tested with the database
  // file inside.
  fs::create_directory(program + "DB");
  const FolderFacts facts = ReadFolderFacts(program, "enc", std::nullopt);
  EXPECT_TRUE(facts.program_folder_has_db);
  EXPECT_TRUE(facts.program_folder_writable);
  // A relative folder is resolved against the current folder of the process, not against the
  // program's.
  EXPECT_EQ(facts.given, (fs::current_path() / "enc").string());
}

}  // namespace
}  // namespace kalvoro
