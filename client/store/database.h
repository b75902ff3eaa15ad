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
  // or cannot be created. Without indexes, CreateIndexes() must follow. A
  // file made to be renamed later is named in messages as `final_path`.
  static Database Create(const std::string& path, bool with_indexes = true, const std::string& final_path = {});
  void CreateIndexes();

  ~Database();
  Database(Database&& other) noexcept;
  Database& operator=(Database&& other) = delete;
  Database(const Database&) = delete;

  const std::string& Path() const { return path_; }
  // Whether a WriteTransaction or ReadTransaction is open on the connection.
  bool InTransaction() const { return transaction_depth_ != 0; }
  // Makes the statement running on the connection fail soon; safe from
  // another thread.
  void Interrupt();

  // How the file keeps a transaction's old state until it is committed.
  enum class Journal {
    kWriteAheadLog,  // changes go to a log first: readers are never held up
    kRollback,       // changes go straight to the file; pages new to the file are not copied first
  };
  // Switches the file's journal outside a transaction. Never waits: false,
  // and the journal as it was, while another connection holds the file.
  bool UseJournal(Journal journal) noexcept;

 private:
  // The SQLite connection stays inside the store: its statements,
  // transactions and the store's other files (through SqlAccess) use it.
  friend class Statement;
  friend class Store;
  friend class WriteTransaction;
  friend class ReadTransaction;
  friend class SqlAccess;
  sqlite3* Handle() const { return db_; }
  void Exec(std::string_view sql);
  bool TryExec(std::string_view sql) noexcept;

  Database(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
  static Database OpenFile(const std::string& path, int flags);

  sqlite3* db_;
  std::string path_;
  int transaction_depth_ = 0;  // the transactions open, the outermost included
};

}  // namespace kalvoro
