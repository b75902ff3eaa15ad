// The tables of the store's file and their indexes.
#pragma once

#include <array>
#include <string_view>

namespace kalvoro {

// Every table a usable file holds.
inline constexpr std::array<std::string_view, 3> kStoreTables = {"articles", "article_texts", "pictures"};

// The SQL that creates the tables in an empty database.
inline constexpr const char* kTablesSql = R"sql(
CREATE TABLE articles(
  id INTEGER PRIMARY KEY,
  ver INTEGER NOT NULL DEFAULT 0,
  redirect TEXT,
  title TEXT NOT NULL DEFAULT '',
  time TEXT NOT NULL DEFAULT '',
  status TEXT,
  prefix_type INTEGER,
  author TEXT,
  title_key BLOB NOT NULL DEFAULT x'0000');
CREATE TABLE article_texts(id INTEGER PRIMARY KEY, text TEXT);
CREATE TABLE pictures(
  id INTEGER PRIMARY KEY,
  folder TEXT,
  title TEXT,
  keywords TEXT,
  time TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  loaded INTEGER);
)sql";;

struct IndexSql {
  std::string_view name;
  std::string_view sql;
};

// The indexes of the tables (made apart from them, so that a bulk load can
// index once at its end).
inline constexpr std::array<IndexSql, 6> kIndexes = {{
    {"articles_title", "CREATE INDEX articles_title ON articles(title, id)"},
    {"articles_title_order",
     "CREATE INDEX articles_title_order ON articles(title_key, id, ver, redirect, title, time, status, prefix_type, "
     "author)"},
    {"articles_time",
     "CREATE INDEX articles_time ON articles(time, id, ver, redirect, title, status, prefix_type, author, title_key)"},
    {"articles_ver", "CREATE INDEX articles_ver ON articles(ver, id)"},
    {"articles_not_redirect", "CREATE INDEX articles_not_redirect ON articles(id) WHERE redirect = '0'"},
    {"pictures_time", "CREATE INDEX pictures_time ON pictures(time, id)"},
}};

// The indexes in title order: new articles land all over them, so a fill of
// an empty store makes them once at its end rather than keeping them up.
inline constexpr std::array<std::string_view, 3> kTitleIndexes = {"articles_title", "articles_title_order",
                                                                  "articles_not_redirect"};

}  // namespace kalvoro
