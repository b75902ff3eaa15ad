/*
 * Describes the articles and pictures tables twice, as TableDef values for code that builds
 * statements from them and as SQL text that creates them. The two must agree on table and column
 * names, as TableWriter builds its inserts from the former to run on tables made by the latter.
 * Both definitions are function-local statics, built on the first call and shared by later
 * callers, so a reference to one may be kept.
 */
#include "store/table_def.h"

#include "store/article_fields.h"

namespace kalvoro {

const TableDef& ArticleTable() {
  static const TableDef def = [] {
    TableDef t;
    t.table = "articles";
    t.side_table = "article_texts";
    // Order matters: primary_field and sort_key_field are positions in this list, and
    // TableWriter::Add matches its input to it by position. The defaults of VER, TITLE and TIME
    // answer to NOT NULL columns: an insert that names a column and binds null does not get the
    // SQL DEFAULT.
    t.fields = {
        {"ID", "id", FieldType::kInteger},
        {"VER", "ver", FieldType::kInteger, "0"},
        {"REDIRECT", "redirect", FieldType::kText},
        {"TITLE", "title", FieldType::kText, ""},
        {"TIME", "time", FieldType::kText, ""},
        {"STATUS", "status", FieldType::kText},
        {"PREFIX_TYPE", "prefix_type", FieldType::kInteger},
        {"AUTHOR", "author", FieldType::kText},
        {"TEXT", "text", FieldType::kText, nullptr, true},
    };
    t.indexes = {
        {"", kArticleId, "id"},
        {kIndexTitle, kArticleTitle, "title_key"},
        {kIndexTimeDesc, kArticleTime, "time", true},
        {kIndexVer, kArticleVer, "ver"},
    };
    t.primary_field = kArticleId;
    t.sort_key_field = kArticleTitle;
    // Not among the fields, since clients never supply it: TableWriter computes it from the title
    // and binds it as one more column.
    t.sort_key_column = "title_key";
    return t;
  }();
  return def;
}

const TableDef& PictureTable() {
  static const TableDef def = [] {
    TableDef t;
    t.table = "pictures";
    t.fields = {
        {"ID", "id", FieldType::kInteger},
        {"FOLDER", "folder", FieldType::kText},
        {"TITLE", "title", FieldType::kText},
        {"KEYWORDS", "keywords", FieldType::kText},
        {"TIME", "time", FieldType::kText, ""},
        {"LOADED", "loaded", FieldType::kBoolean},
    };
    t.indexes = {
        {"", kPictureId, "id"},
        {kIndexPictureTime, kPictureTime, "time"},
    };
    t.primary_field = kPictureId;
    return t;
  }();
  return def;
}

const char* TablesSql() {
  // The default x'0000' of title_key is what TitleSortKey gives for an empty title: no weights,
  // just the two zero bytes that end the primary part.
  return R"sql(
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
)sql";
}

const char* IndexesSql() {
  // articles_title_order and articles_time contain every column of articles, so SQLite can read
  // records in those orders without visiting the table. A column added to articles has to be added
  // to both to keep that.
  return R"sql(
CREATE INDEX articles_title ON articles(title, id);
CREATE INDEX articles_title_order
  ON articles(title_key, id, ver, redirect, title, time, status, prefix_type, author);
CREATE INDEX articles_time
  ON articles(time, id, ver, redirect, title, status, prefix_type, author, title_key);
CREATE INDEX articles_ver ON articles(ver, id);
CREATE INDEX articles_not_redirect ON articles(id) WHERE redirect = '0';
CREATE INDEX pictures_time ON pictures(time, id);
)sql";
}

}  // namespace kalvoro
