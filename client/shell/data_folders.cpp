/*
 * Decides where the encyclopedia, its page cache and the packaged files lie, and makes those
 * folders ready for use. ReadFolderFacts asks the environment and the disk, Choose turns the facts
 * into paths without touching either, and PrepareDataFolders then creates folders, copies style
 * files and sets links. CopySampleEncyclopedia fills the encyclopedia folder from the packaged
 * sample. Failed copies, links and folder creation are thrown as Error, with the path converted to
 * cp1251.
 */
#include "shell/data_folders.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "store/database_file.h"
#include "text/error.h"
#include "text/system_error_text.h"

namespace kalvoro {

using namespace literals;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDatabaseFile = kDatabaseFileInFolder;
// What the pages of an encyclopedia folder refer to, and the templates of the style sheet.
constexpr std::array<std::string_view, 4> kStyleFiles = {"style.css.tpl", "style-night.css.tpl", "style.css",
                                                         "kalvoro.png"};
constexpr std::array<std::string_view, 2> kPageFiles = {"style.css", "kalvoro.png"};

// The folder as an absolute, normal path ending with '/'.
std::string AsFolder(const std::string& path) {
  // Normalising works on the text alone, so the folder need not exist. The closing "/" matters
  // because other code here appends file names directly.
  std::string folder = fs::path(path).lexically_normal().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// A base folder of the XDG rules: the variable when it holds an absolute
// path (relative ones are to be ignored), else its default under the home.
std::string XdgFolder(const std::string& set, const std::string& home, std::string_view fallback) {
  if (!set.empty() && set.front() == '/') return set;
  return home + std::string(fallback);
}

std::string Shown(const fs::path& path) { return Utf8ToCp1251Lossy(path.string()); }

[[noreturn]] void Fail(std::string_view what, const fs::path& path, const std::error_code& error) {
  throw Error(std::string(what) + Shown(path) + ": " + SystemErrorText(error));
}

void MakeFolder(const fs::path& folder) {
  std::error_code error;
  // A folder that already exists is no error here, so preparing the folders again does no harm.
  fs::create_directories(folder, error);
  if (error) Fail("Не могу создать каталог "_cp, folder, error);
}

void CopyFile(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  if (error) Fail(std::string("Не могу скопировать файл "_cp) + Shown(from) + std::string(" в "_cp), to, error);
}

// `at` becomes a link to `target`; a link already there stays.
void Link(const fs::path& target, const fs::path& at) {
  std::error_code error;
  if (fs::is_symlink(at, error) && fs::read_symlink(at, error) == target) return;
  // create_symlink fails on a name in use, so an old link or plain file is removed first. A failed
  // removal is not reported by itself: the error is cleared, and the creation that follows then
  // fails and is thrown.
  fs::remove(at, error);
  error.clear();
  fs::create_symlink(target, at, error);
  if (error) Fail("Не могу создать ссылку "_cp, at, error);
}

// A folder that holds its own page cache, as the program's folder always has.
DataFolders SelfContained(FolderKind kind, const std::string& folder, const std::string& shared) {
  const std::string encyclopedia = AsFolder(folder);
  return DataFolders{kind, encyclopedia, encyclopedia + "Cache/", shared};
}

// The encyclopedia's folders the facts choose, beside the packaged files.
DataFolders ChooseEncyclopedia(const FolderFacts& facts, const std::string& shared) {
  // The first match wins: the given folder, the program's own if it is writable and has a DB, the
  // kept one, then the user's. With home "/home/u" and no XDG variables, the last gives
  // "/home/u/.local/share/kalvoro/" and "/home/u/.cache/kalvoro/pages/".
  if (facts.given) return SelfContained(FolderKind::kGiven, *facts.given, shared);
  if (facts.program_folder_writable && facts.program_folder_has_db)
    return SelfContained(FolderKind::kPortable, facts.program_folder, shared);
  if (facts.kept) return SelfContained(FolderKind::kKept, *facts.kept, shared);
  return {FolderKind::kUser, AsFolder(XdgFolder(facts.data_home, facts.home, "/.local/share") + "/kalvoro"),
          AsFolder(XdgFolder(facts.cache_home, facts.home, "/.cache") + "/kalvoro/pages"), shared};
}

}  // namespace

DataFolders DataFolders::Choose(const FolderFacts& facts) {
  // The ".." is resolved as text: a program folder "/usr/bin" gives "/usr/share/kalvoro/".
  DataFolders folders = ChooseEncyclopedia(facts, AsFolder(facts.program_folder + "/../share/kalvoro"));
  folders.programs = AsFolder(facts.program_folder);
  return folders;
}

// Returns folders for another encyclopedia while the packaged files and the programs stay the
// same; this object is not changed.
DataFolders DataFolders::Kept(const std::string& folder) const {
  DataFolders kept = SelfContained(FolderKind::kKept, folder, shared);
  kept.programs = programs;
  return kept;
}

bool DataFolders::AwaitsEncyclopedia() const {
  std::error_code error;
  // Only the user's folder can be waiting, as it may have been created empty by
  // PrepareDataFolders. A failed check counts as a missing database.
  return kind == FolderKind::kUser && !fs::exists(encyclopedia + std::string(kDatabaseFile), error);
}

std::optional<std::string> DataFolders::Sample() const {
  const std::string sample = shared + "sample/";
  std::error_code error;
  if (!fs::is_regular_file(sample + std::string(kDatabaseFile), error)) return std::nullopt;
  return sample;
}

FolderFacts ReadFolderFacts(const std::string& program_folder, const std::optional<std::string>& given,
                            const std::optional<std::string>& kept) {
  const auto variable = [](const char* name) {
    // getenv returns null for an unset variable, from which no string may be built. XdgFolder
    // treats the empty text like an unset variable.
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };
  std::error_code error;
  FolderFacts facts;
  facts.program_folder = program_folder;
  facts.program_folder_writable = ::access(program_folder.c_str(), W_OK) == 0;
  facts.program_folder_has_db = fs::is_directory(fs::path(program_folder) / "DB", error);
  // A relative path is tied to the current folder now, so a later change of that folder cannot
  // redirect it.
  if (given) facts.given = fs::absolute(*given, error).string();
  // A kept folder without its database is left out of the facts, so Choose moves on to the user's
  // folder.
  if (kept && fs::exists(fs::path(*kept) / kDatabaseFile, error)) facts.kept = kept;
  facts.home = variable("HOME");
  facts.data_home = variable("XDG_DATA_HOME");
  facts.cache_home = variable("XDG_CACHE_HOME");
  return facts;
}

void PrepareDataFolders(const DataFolders& folders) {
  const fs::path encyclopedia(folders.encyclopedia);
  std::error_code error;
  // Only the user's folder is created. For the other kinds a missing folder is an error, so a
  // mistyped path does not turn into a new empty folder.
  if (folders.kind == FolderKind::kUser) MakeFolder(encyclopedia);
  else if (!fs::is_directory(encyclopedia, error))
    throw Error(std::string("Нет папки с энциклопедией "_cp) + Shown(encyclopedia));
  for (const std::string_view name : kStyleFiles) {
    const fs::path packaged = fs::path(folders.shared) / name;
    // A file already in the encyclopedia folder is not overwritten, so a changed template
    // survives. One that is not packaged either is skipped without an error.
    if (!fs::exists(encyclopedia / name, error) && fs::exists(packaged, error)) CopyFile(packaged, encyclopedia / name);
  }
  MakeFolder(folders.cache);
  // "x/pages/" has the parent path "x/pages", whose parent is where the pages look.
  const fs::path pages_parent = fs::path(folders.cache).parent_path().parent_path();
  // With the cache in "x/Cache/" both sides are "x", and the files already lie where the pages
  // look. With a cache in "/home/u/.cache/kalvoro/pages/" the pages look in
  // "/home/u/.cache/kalvoro", which needs the links.
  if (pages_parent == encyclopedia.parent_path()) return;
  for (const std::string_view name : kPageFiles) Link(encyclopedia / name, pages_parent / name);
}

void CopySampleEncyclopedia(const DataFolders& folders) {
  const std::optional<std::string> sample = folders.Sample();
  if (!sample) throw Error(std::string("Пробная энциклопедия не найдена в "_cp) + Shown(folders.shared));
  const fs::path from(*sample);
  const fs::path to(folders.encyclopedia);
  std::error_code error;
  // The pictures first: the database comes last, whole, under its own name.
  if (fs::is_directory(from / "Images", error)) {
    MakeFolder(to / "Images");
    // Pictures already present are kept, so a repeated run copies only those whose names are
    // missing.
    fs::copy(from / "Images", to / "Images", fs::copy_options::recursive | fs::copy_options::skip_existing, error);
    if (error) Fail("Не могу скопировать пробную энциклопедию в "_cp, to / "Images", error);
  }
  MakeFolder(to / "DB");
  const fs::path database = to / kDatabaseFile;
  // The copy grows under another name in the same folder, so the final rename stays on one file
  // system and the database's own name never stands for a half-written file. AwaitsEncyclopedia
  // goes by that name.
  const fs::path partial = database.string() + ".new";
  try {
    CopyFile(from / kDatabaseFile, partial);
  } catch (const Error&) {
    // This form of remove reports through the error code and does not throw, so the copy's own
    // error reaches the caller.
    fs::remove(partial, error);
    throw;
  }
  fs::rename(partial, database, error);
  if (error) Fail("Не могу скопировать пробную энциклопедию в "_cp, database, error);
}

}  // namespace kalvoro
