#include "store/program_folder.h"

#include <filesystem>
#include <system_error>

#include "store/article_fields.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "store/database.h"
#include "text/edition_text.h"
#include "text/error.h"
#include "text/integer_text.h"
#include "store/sqlite_cursor.h"
#include "store/statement.h"
#include "store/database_check.h"
#include "store/store.h"
#include "store/table_def.h"

namespace kalvoro {

using namespace literals;

namespace {

std::string WithSeparator(std::string_view folder) {
  std::string path(folder.empty() ? "." : folder);
  if (path.back() != '/') path += '/';
  return path;
}

// A collection folder name that stays one level below the images folder.
bool IsPlainFolderName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Puts the cursor's order and filter back when a lookup ends.
class CursorStateGuard {
 public:
  explicit CursorStateGuard(Cursor& cursor)
      : cursor_(cursor), index_(cursor.GetIndex()), filter_(cursor.Filter()), filtered_(cursor.Filtered()) {}
  ~CursorStateGuard() {
    cursor_.SetIndex(index_);
    cursor_.SetFilter(filter_);
    cursor_.SetFiltered(filtered_);
  }
  CursorStateGuard(const CursorStateGuard&) = delete;
  CursorStateGuard& operator=(const CursorStateGuard&) = delete;

 private:
  Cursor& cursor_;
  Cursor::IndexSelection index_;
  std::string filter_;
  bool filtered_;
};

// The named field of the record in the given order's first (or last) place,
// "0" when the view is empty.
std::string EdgeValue(Cursor& cursor, std::string_view index, bool last, int field) {
  CursorStateGuard guard(cursor);
  cursor.SetIndexName(index);
  if (last)
    cursor.Last();
  else
    cursor.First();
  if (cursor.IsEmpty()) return "0";
  return cursor.Fields(field).AsString();
}

}  // namespace

ProgramFolder::ProgramFolder(std::string_view app_folder, FlushFailureReporter& reporter)
    : app_folder_(WithSeparator(app_folder)),
      db_folder_(app_folder_ + "DB/"),
      images_folder_(app_folder_ + "Images/"),
      cache_folder_(app_folder_ + "Cache/") {
  RequireUsableDatabase(db_folder_ + "kalvoro.db");
  std::error_code error;
  if (!std::filesystem::is_directory(cache_folder_, error) &&
      !std::filesystem::create_directory(cache_folder_, error))
    throw Error(std::string("Не могу создать каталог "_cp) + Utf8ToCp1251Lossy(cache_folder_));
  store_ = std::make_unique<Store>(db_folder_ + "kalvoro.db", reporter);
  Database& database = *store_->database_;
  // The word list reads titles and redirect flags of every row; its other
  // fields are read when asked for.
  tbl_slovnik_ = std::make_unique<SqliteCursor>(database, ArticleTable(), reporter, "prefix_type = 0", true,
                                                kIndexTitle, std::vector<int>{kArticleRedirect});
  tbl_main_ = std::make_unique<SqliteCursor>(database, ArticleTable(), reporter, "", false, kIndexTitle);
  tbl_pictures_ = std::make_unique<SqliteCursor>(database, PictureTable(), reporter, "", false, "");
  UpdateEdition();
}

ProgramFolder::~ProgramFolder() = default;

Database& ProgramFolder::GetDatabase() { return *store_->database_; }

void ProgramFolder::UpdateEdition() {
  edition_text_ = FormatEditionTime(LastEditTime());
  article_count_ = CountArticles();
}

int ProgramFolder::CountArticles() { return store_->CountArticles(); }

std::string ProgramFolder::LastEditTime() { return EdgeValue(*tbl_main_, kIndexTimeDesc, false, kArticleTime); }

std::string ProgramFolder::LastVersion() { return EdgeValue(*tbl_main_, kIndexVer, true, kArticleVer); }

std::string ProgramFolder::LastPictureId(bool only_loaded) {
  CursorStateGuard guard(*tbl_pictures_);
  tbl_pictures_->SetIndexName("");
  if (only_loaded) {
    tbl_pictures_->SetFilter("LOADED = TRUE");
    tbl_pictures_->SetFiltered(true);
  }
  tbl_pictures_->Last();
  if (tbl_pictures_->IsEmpty()) return "0";
  return tbl_pictures_->Fields(kPictureId).AsString();
}

bool ProgramFolder::GetThumbnail(std::string_view number, std::string& path, std::string& caption) {
  return FindPicture(number, false, path, caption);
}

bool ProgramFolder::GetFullPicture(std::string_view number, std::string& path, std::string& caption) {
  return FindPicture(number, true, path, caption);
}

bool ProgramFolder::FindPicture(std::string_view number, bool full, std::string& path, std::string& caption) {
  const std::optional<Picture> picture = store_->PictureById(ReadInteger(number));
  if (!picture) return false;
  const std::string folder = Cp1251ToUtf8(picture->folder);
  // A folder name that would leave the images folder names no file of ours.
  if (!IsPlainFolderName(folder)) return false;
  path = images_folder_ + folder + "/" + PictureFileName(std::to_string(picture->id), full);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  caption = picture->title;
  return true;
}

}  // namespace kalvoro
