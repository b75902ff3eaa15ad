// The SQLite database file that holds the article and picture tables.
#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace kalvoro {

class Database {
 public:
  // Opens an existing database for reading and writing; throws Error when the
  // file or one of the tables is missing.
  static Database Open(const std::string& path);
  // Creates a new database with empty tables; throws Error when `path` exists
  // or cannot be created. Without indexes, CreateIndexes() must follow.
  static Database Create(const std::string& path, bool with_indexes = true);
  void CreateIndexes();

  ~Database();
  Database(Database&& other) noexcept;
  Database& operator=(Database&& other) = delete;
  Database(const Database&) = delete;

  sqlite3* Handle() const { return db_; }
  const std::string& Path() const { return path_; }
  // Runs SQL without results; throws Error on failure.
  void Exec(std::string_view sql);

 private:
  Database(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
  static Database OpenFile(const std::string& path, int flags);

  sqlite3* db_;
  std::string path_;
};

}  // namespace kalvoro
