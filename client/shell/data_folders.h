// Where the program keeps the encyclopedia it opens and its page cache.
//
// A program whose own folder is writable and holds DB/ works in that folder,
// as it always has ("portable": a build, a copied folder). --folder DIR opens
// the encyclopedia in DIR. An installed program (its folder read-only, or no
// DB/ beside it) opens the folder the reader chose on the welcome page, else
// the reader's own data folder: the encyclopedia in $XDG_DATA_HOME/kalvoro/,
// the page files in $XDG_CACHE_HOME/kalvoro/pages/. The packaged files (style
// sheets, logo, the sample encyclopedia) lie in ../share/kalvoro/ beside the
// program's folder and are only read.
#pragma once

#include <optional>
#include <string>

namespace kalvoro {

// What the start finds out about its surroundings. Paths are UTF-8.
struct FolderFacts {
  std::string program_folder;          // the folder of the program file, absolute
  bool program_folder_writable = false;
  bool program_folder_has_db = false;  // DB/ beside the program
  std::optional<std::string> given;    // --folder DIR, absolute
  std::optional<std::string> kept;     // chosen on the welcome page, while it holds a database
  std::string home;                    // $HOME
  std::string data_home;               // $XDG_DATA_HOME as set, maybe empty
  std::string cache_home;              // $XDG_CACHE_HOME as set, maybe empty
};

enum class FolderKind { kPortable, kGiven, kKept, kUser };

struct DataFolders {
  FolderKind kind = FolderKind::kPortable;
  // Every path ends with '/'.
  std::string encyclopedia;  // DB/, Images/, the style sheets, the logo, the exports
  std::string cache;         // the page files; its parent holds style.css and kalvoro.png
  std::string shared;        // the packaged files of an installed program
  std::string programs;      // the program files: kalvoro and the kalvoro-tool and vqpack it runs

  static DataFolders Choose(const FolderFacts& facts);
  // The folders of an encyclopedia folder the reader chose, beside the same packaged files.
  DataFolders Kept(const std::string& folder) const;

  // True for the reader's own folder while it holds no database: the first
  // start, which shows the welcome page.
  bool AwaitsEncyclopedia() const;
  // The sample encyclopedia of the package (DB/, Images/), when it is there.
  std::optional<std::string> Sample() const;
};

// Looks at the program's folder, the environment and the kept choice.
FolderFacts ReadFolderFacts(const std::string& program_folder, const std::optional<std::string>& given,
                            const std::optional<std::string>& kept);

// Makes the folders ready for the program: creates the reader's own folder
// and the cache, copies the packaged style sheets and logo where the
// encyclopedia lacks them, and, for a cache away from the encyclopedia, links
// the style sheet and the logo beside it, where the pages look for them
// ("../style.css"). Throws Error (cp1251) naming what failed.
void PrepareDataFolders(const DataFolders& folders);

// Copies the sample encyclopedia into the encyclopedia folder; a failure
// leaves no part of it there. Throws Error (cp1251).
void CopySampleEncyclopedia(const DataFolders& folders);

}  // namespace kalvoro
