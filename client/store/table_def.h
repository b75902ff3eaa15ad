// How the two tables of the client are laid out in the SQLite database.
#pragma once

#include <string>
#include <vector>

namespace kalvoro {

enum class FieldType { kInteger, kText, kBoolean };

struct FieldDef {
  std::string name;    // the field's name in the client ("TITLE")
  std::string column;  // its SQL column
  FieldType type;
  // Value stored for a null in a column that orders records (never null).
  const char* null_default = nullptr;
  // Kept in the side table and read only when asked for (long texts).
  bool in_side_table = false;
};

struct IndexDef {
  std::string name;          // "" for the primary key
  int key_field;             // field that FindKey compares
  std::string order_column;  // SQL column the order follows (ties by primary key)
  bool descending = false;
};

struct TableDef {
  std::string table;
  std::string side_table;  // holds the side-table fields keyed by the same id
  std::vector<FieldDef> fields;
  std::vector<IndexDef> indexes;  // indexes[0] is the primary key
  int primary_field = 0;
  // Field whose TitleSortKey is kept in `sort_key_column` (-1 for none).
  int sort_key_field = -1;
  std::string sort_key_column;
};

const TableDef& ArticleTable();
const TableDef& PictureTable();

// The SQL that creates the tables in an empty database, and their indexes
// (made apart, so that a bulk load can index once at its end).
const char* TablesSql();
const char* IndexesSql();

}  // namespace kalvoro
