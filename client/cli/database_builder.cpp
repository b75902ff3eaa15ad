#include "cli/database_builder.h"

#include <filesystem>
#include <system_error>

#include "text/cp1251.h"
#include "text/error.h"
#include "search/language.h"
#include "store/database.h"
#include "store/database_file.h"
#include "store/record_text.h"
#include "text/system_error_text.h"
#include "render/markup_link_reader.h"
#include "store/link_counts.h"

namespace kalvoro::cli {
namespace {

namespace fs = std::filesystem;

void RemoveDatabaseFiles(const std::string& path) {
  std::error_code ignored;
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix, ignored);
}

std::unique_ptr<NewDatabaseFile> CreateFresh(const std::string& folder, const std::string& path) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) throw Error("cannot create " + Utf8ToCp1251Lossy(folder) + ": " + SystemErrorText(error));
  RemoveDatabaseFiles(path);
  try {
    return std::make_unique<NewDatabaseFile>(path);
  } catch (const Error&) {
    RemoveDatabaseFiles(path);  // a full disk: nothing half made stays
    throw;
  }
}

// The links of the new file's articles, counted before the file takes the
// place of the old one: nobody sees it without them.
void CountLinks(const std::string& path) {
  Database database = Database::Open(path);
  LinkCounts::Follow(database, MarkupLinks());
  LinkCounts::Build(database, MarkupLinks(), [](int64_t, int64_t) { return true; });
}

}  // namespace

DatabaseBuilder::DatabaseBuilder(const std::string& app_folder)
    : final_path_(DatabaseFileOf(app_folder)),
      new_path_(final_path_ + ".new"),
      file_(CreateFresh(fs::path(final_path_).parent_path().string(), new_path_)) {}

DatabaseBuilder::~DatabaseBuilder() {
  if (!file_) return;
  file_.reset();
  RemoveDatabaseFiles(new_path_);
}

void DatabaseBuilder::Finish() {
  file_->Commit(search::Language());
  file_.reset();
  CountLinks(new_path_);
  std::error_code error;
  // The log of an old database must not be applied to the new file.
  for (const char* suffix : {"-wal", "-shm"}) fs::remove(final_path_ + suffix, error);
  fs::rename(new_path_, final_path_, error);
  if (error) throw Error("cannot replace " + Utf8ToCp1251Lossy(final_path_) + ": " + SystemErrorText(error));
}

void ImportEncyclopedia(const Encyclopedia& encyclopedia, const std::string& app_folder) {
  DatabaseBuilder builder(app_folder);
  for (const Record& article : encyclopedia.articles) builder.AddArticle(ArticleFromFieldTexts(article));
  for (const Record& picture : encyclopedia.pictures) builder.AddPicture(PictureFromFieldTexts(picture));
  builder.Finish();
}

}  // namespace kalvoro::cli
