/*
 * Derives the folder paths, checks the database, makes the cache folder if needed and then opens
 * the store, so a step that throws keeps the later ones from starting. The edition text is read at
 * once, while the article count runs on another thread with its own store and arrives through a
 * shared future. UpdateEdition later replaces both values on the calling thread.
 */
#include "store/program_folder.h"

#include <filesystem>
#include <system_error>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "store/database_file.h"
#include "text/edition_text.h"
#include "text/error.h"
#include "store/database_check.h"
#include "store/store.h"

namespace kalvoro {

using namespace literals;

namespace {

// "app" becomes "app/", "app/" stays as it is, and an empty folder becomes "./", which also keeps
// back() from being called on an empty string.
std::string WithSeparator(std::string_view folder) {
  std::string path(folder.empty() ? "." : folder);
  if (path.back() != '/') path += '/';
  return path;
}

}  // namespace

ProgramFolder::ProgramFolder(std::string_view app_folder, FlushFailureReporter& reporter)
    : ProgramFolder(app_folder, WithSeparator(app_folder) + "Cache/", reporter) {}

// The other paths are built from app_folder_, so it must stay declared before them.
ProgramFolder::ProgramFolder(std::string_view app_folder, std::string cache_folder, FlushFailureReporter& reporter)
    : app_folder_(WithSeparator(app_folder)),
      db_folder_(app_folder_ + "DB/"),
      database_file_(DatabaseFileOf(app_folder_)),
      images_folder_(app_folder_ + "Images/"),
      cache_folder_(std::move(cache_folder)) {
  RequireUsableDatabase(database_file_);
  std::error_code error;
  // The error_code overloads report failure as false instead of throwing, so a plain file in the
  // folder's place ends in the Error below. Only the last level is created; the parent must exist.
  if (!std::filesystem::is_directory(cache_folder_, error) &&
      !std::filesystem::create_directory(cache_folder_, error))
    throw Error(std::string("Не могу создать каталог "_cp) + Utf8ToCp1251Lossy(cache_folder_));
  store_ = std::make_unique<Store>(database_file_, reporter);
  edition_text_ = FormatEditionTime(store_->LastEditTime());
  // The count only reads: its connection never reports a failed write.
  article_count_ = std::async(std::launch::async, [path = database_file_, &reporter] {
                     // The task has its own copy of the path but refers to the caller's reporter,
                     // which must outlive it. Releasing the last handle to a std::async result
                     // waits for the thread, so destroying the folder can block until the count
                     // ends.
                     return Store(path, reporter).CountArticles();
                   }).share();
}

ProgramFolder::~ProgramFolder() = default;

void ProgramFolder::UpdateEdition() {
  edition_text_ = FormatEditionTime(store_->LastEditTime());
  // A promise fulfilled at once yields the same kind of future as the background count, so
  // ArticleCount reads both alike.
  std::promise<int> count;
  count.set_value(store_->CountArticles());
  article_count_ = count.get_future().share();
}

}  // namespace kalvoro
