// Writes a program folder's database from records, replacing the old one only
// when the new one is complete.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/database.h"
#include "store/table_writer.h"

namespace kalvoro::cli {

class DatabaseBuilder {
 public:
  // Starts DIR/DB/kalvoro.db.new (creating DIR/DB when missing).
  explicit DatabaseBuilder(const std::string& app_folder);
  // Drops the unfinished file unless Finish() ran.
  ~DatabaseBuilder();
  DatabaseBuilder(const DatabaseBuilder&) = delete;
  DatabaseBuilder& operator=(const DatabaseBuilder&) = delete;

  // cp1251 fields in table order; throws Error when a value does not fit.
  void AddArticle(const std::vector<std::string>& record) { articles_->Add(record); }
  void AddPicture(const std::vector<std::string>& record) { pictures_->Add(record); }
  // Commits and puts the new file in place of DB/kalvoro.db.
  void Finish();

 private:
  std::string final_path_;
  std::string new_path_;
  std::unique_ptr<Database> database_;
  std::optional<TableWriter> articles_;
  std::optional<TableWriter> pictures_;

  void Close();
};

}  // namespace kalvoro::cli
