// Writes a program folder's database from records, replacing the old one only
// when the new one is complete.
#pragma once

#include <memory>
#include <string>

#include "cli/encyclopedia_source.h"
#include "store/new_database_file.h"
#include "store/store.h"

namespace kalvoro::cli {

class DatabaseBuilder {
 public:
  // Starts DIR/DB/kalvoro.db.new (creating DIR/DB when missing).
  explicit DatabaseBuilder(const std::string& app_folder);
  // Drops the unfinished file unless Finish() ran.
  ~DatabaseBuilder();
  DatabaseBuilder(const DatabaseBuilder&) = delete;
  DatabaseBuilder& operator=(const DatabaseBuilder&) = delete;

  // Throws Error when the record's ID is taken.
  void AddArticle(const Article& article) { file_->Add(article); }
  void AddPicture(const Picture& picture) { file_->Add(picture); }
  // Commits and puts the new file in place of DB/kalvoro.db.
  void Finish();

 private:
  std::string final_path_;
  std::string new_path_;
  std::unique_ptr<NewDatabaseFile> file_;
};

// Writes the encyclopedia read from sources as the program folder's database.
void ImportEncyclopedia(const Encyclopedia& encyclopedia, const std::string& app_folder);

}  // namespace kalvoro::cli
