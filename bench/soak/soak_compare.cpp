/*
 * Reads both program folders into sorted maps, database rows by id and picture files by relative
 * path, and compares them key by key. Differences runs each query on both sides through Query,
 * hands the results to CompareRows and then compares the bytes collected by FilesUnder. A database
 * that cannot be opened or queried becomes a row of its own, so it shows up as a difference
 * instead of passing for an empty table.
 */
#include "bench/soak/soak_compare.h"
#include "store/database_file.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace kalvoro::soak {
namespace {

namespace fs = std::filesystem;

using Rows = std::map<std::string, std::vector<std::string>>;  // first column -> the row

// The rows of a query, keyed by their first column; NULL reads as "(null)".
Rows Query(const std::string& database, const char* sql) {
  Rows rows;
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        // A blob read returns text byte for byte and numbers as their decimal text, so every
        // column can be compared as a string.
        const void* bytes = sqlite3_column_blob(statement, column);
        row.push_back(sqlite3_column_type(statement, column) == SQLITE_NULL
                          ? "(null)"
                          : std::string(static_cast<const char*>(bytes), sqlite3_column_bytes(statement, column)));
      }
      rows[row[0]] = std::move(row);
    }
  } else {
    // With one side unreadable, the report holds an "article (error)" line and a line for each
    // article of the other side.
    rows["(error)"] = {database + ": " + (db ? sqlite3_errmsg(db) : "cannot open")};
  }
  // Both calls accept null, and a failed open can still leave a handle to close. The statement
  // goes first because sqlite3_close refuses while one is open.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

void CompareRows(const std::string& what, const Rows& server, const Rows& client, std::vector<std::string>& out) {
  for (const auto& [key, row] : server) {
    const auto local = client.find(key);
    if (local == client.end()) {
      out.push_back(what + " " + key + " missing");
    } else {
      // Both rows come from the same SQL text and so have equal length, which the unchecked index
      // relies on. A changed title gives "article 7 column 3 differs".
      for (size_t column = 0; column < row.size(); ++column)
        if (local->second[column] != row[column]) out.push_back(what + " " + key + " column " + std::to_string(column) + " differs");
    }
  }
  for (const auto& [key, row] : client)
    if (!server.count(key)) out.push_back(what + " " + key + " not on the server");
}

std::map<std::string, std::string> FilesUnder(const fs::path& folder) {
  std::map<std::string, std::string> files;
  // A missing folder counts as empty, so two program folders without pictures match.
  if (!fs::exists(folder)) return files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_directory()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    files[fs::relative(entry.path(), folder).string()] = content.str();
  }
  return files;
}

}  // namespace

std::vector<std::string> Differences(const std::string& server, const std::string& client) {
  // The left join keeps an article whose text is gone; column 9 then reads "(null)" and differs.
  static const char kArticles[] =
      "SELECT a.id, a.ver, a.redirect, a.title, a.time, a.status, a.prefix_type, a.author, a.title_key, t.text "
      "FROM articles a LEFT JOIN article_texts t ON t.id = a.id";
  static const char kLooseTexts[] = "SELECT id FROM article_texts WHERE id NOT IN (SELECT id FROM articles)";
  static const char kPictures[] = "SELECT id, folder, title, keywords, time FROM pictures";
  const std::string server_db = DatabaseFileOf(server);
  const std::string client_db = DatabaseFileOf(client);
  std::vector<std::string> out;
  CompareRows("article", Query(server_db, kArticles), Query(client_db, kArticles), out);
  CompareRows("text", Query(server_db, kLooseTexts), Query(client_db, kLooseTexts), out);
  CompareRows("picture", Query(server_db, kPictures), Query(client_db, kPictures), out);
  const auto server_files = FilesUnder(server + "Images");
  const auto client_files = FilesUnder(client + "Images");
  for (const auto& [name, content] : server_files) {
    const auto local = client_files.find(name);
    if (local == client_files.end())
      out.push_back("file Images/" + name + " missing");
    else if (local->second != content)
      out.push_back("file Images/" + name + " differs");
  }
  for (const auto& [name, content] : client_files)
    if (!server_files.count(name)) out.push_back("file Images/" + name + " not on the server");
  return out;
}

std::string IntegrityCheck(const std::string& database) {
  std::string result;
  // The findings are the keys, so several run together in sorted order; an unreadable database
  // gives "(error)".
  for (const auto& [key, row] : Query(database, "PRAGMA integrity_check")) result += key;
  return result;
}

}  // namespace kalvoro::soak
