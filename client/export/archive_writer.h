// libzim's archive creator with the export's settings (zstd, the Russian
// full-text index, two workers), and its failures in the user's words.
//
// An entry libzim refuses (its path already taken) is one article that does
// not go in: the adding call says so and the archive goes on. A failure of
// the archive as a whole (a file it cannot write, a search index it cannot
// build) throws Error with a Russian message; libzim's and Xapian's own
// English texts never reach the user.
#pragma once

#include <filesystem>
#include <string>

#include <zim/writer/creator.h>

#include "export/export_progress.h"

namespace kalvoro {

// The side of the square illustration a reader's library shows.
inline constexpr unsigned kIllustrationSize = 48;

class ArchiveWriter {
 public:
  // Starts the archive at `working` (UTF-8); `shownPath` is the name the
  // messages give it.
  ArchiveWriter(const std::filesystem::path& working, std::filesystem::path shownPath);

  // Each true when the entry went in, false when libzim refused its path.
  bool AddPage(const std::string& path, const std::string& title, const std::string& html);
  bool AddRedirect(const std::string& path, const std::string& title, const std::string& target);

  void AddFile(const std::string& path, const std::string& bytes);
  void AddMetadata(const std::string& name, const std::string& value);
  void AddIllustration(const std::string& png);
  void SetMainPath(const std::string& path);

  // Writes the clusters and indexes out on a thread of its own while the
  // program goes on handling events.
  void Finish(ExportProgress& progress);

 private:
  template <typename Action>
  void Guard(Action action);
  template <typename Action>
  bool GuardEntry(Action action);
  [[noreturn]] void Fail(const std::string& reason);

  zim::writer::Creator creator_;
  std::filesystem::path shown_path_;
};

}  // namespace kalvoro
