// ProgramFolder: the program's folder as the client uses it. It fixes the
// folders beside the program, opens the store of its database, and offers the
// edition values.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <string_view>

#include "store/flush_failure_reporter.h"

namespace kalvoro {

class Store;
class TextIndex;

class ProgramFolder {
 public:
  // Opens the program folder `app_folder` (the folder of the program file):
  // creates its "Cache" folder when missing, opens "DB/kalvoro.db", computes
  // EditionText and starts counting ArticleCount. Throws Error when the cache
  // folder cannot be created or the database or one of its tables is missing.
  ProgramFolder(std::string_view app_folder, FlushFailureReporter& reporter);
  // The same with the page cache in `cache_folder` (ending with '/') instead.
  ProgramFolder(std::string_view app_folder, std::string cache_folder, FlushFailureReporter& reporter);
  ~ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  // Folder paths as the file system names them (UTF-8), each ending with '/'.
  const std::string& AppFolder() const { return app_folder_; }
  const std::string& DbFolder() const { return db_folder_; }
  const std::string& CacheFolder() const { return cache_folder_; }
  // The database file, "DB/kalvoro.db" of the program folder.
  const std::string& DatabaseFile() const { return database_file_; }
  const std::string& ImagesFolder() const { return images_folder_; }

  // "DD.MM.YYYY HH:MM" of the newest edit, "---" for an empty table.
  const std::string& EditionText() const { return edition_text_; }
  // Articles that are not redirects. The count of the opening runs on a
  // connection of its own beside the program's start (on a large encyclopedia
  // it scans an index of a million rows); this waits for it and throws what it
  // threw.
  int ArticleCount() const { return article_count_.get(); }
  // Recomputes EditionText and ArticleCount (after a synchronization run).
  void UpdateEdition();

  // The encyclopedia's articles and pictures.
  Store& GetStore() { return *store_; }

  // The full-text index that follows the store's writes, when the program
  // keeps one (it attaches it while the index lives; null detaches).
  void AttachTextIndex(TextIndex* index) { text_index_ = index; }
  TextIndex* AttachedTextIndex() const { return text_index_; }

 private:
  std::string app_folder_;
  std::string db_folder_;
  std::string database_file_;
  std::string images_folder_;
  std::string cache_folder_;
  std::string edition_text_;
  std::shared_future<int> article_count_;
  std::unique_ptr<Store> store_;
  TextIndex* text_index_ = nullptr;
};

}  // namespace kalvoro
