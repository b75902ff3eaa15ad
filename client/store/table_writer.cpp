/*
 * Turns records of client texts into rows through one prepared insert for the main table and,
 * where the definition names a side table, a second one. The constructor fixes the order of the
 * columns, and Add must bind its parameters in that same order. The definition is held by
 * reference and has to outlive the writer.
 */
#include "store/table_writer.h"

#include "text/cp1251_literal.h"
#include "text/error.h"
#include "text/integer_text.h"
#include "store/title_sort_key.h"
#include "store/value_text.h"

namespace kalvoro {

using namespace literals;

namespace {

// Names go into the SQL unquoted, so they must be plain identifiers; values become parameters.
// Columns {"id", "text"} of table "t" give "INSERT INTO t (id, text) VALUES (?, ?)".
std::string InsertSql(const std::string& table, const std::vector<std::string>& columns) {
  std::string names, marks;
  for (const auto& column : columns) {
    names += (names.empty() ? "" : ", ") + column;
    marks += marks.empty() ? "?" : ", ?";
  }
  return "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")";
}


}  // namespace

TableWriter::TableWriter(Database& database, const TableDef& table) : table_(table) {
  // Starting with "id" makes the key parameter 1 of the side insert, so side fields bind from
  // position 2.
  std::vector<std::string> main_columns, side_columns = {"id"};
  for (const auto& field : table.fields) (field.in_side_table ? side_columns : main_columns).push_back(field.column);
  if (table.sort_key_field >= 0) main_columns.push_back(table.sort_key_column);
  main_ = Statement(database.Handle(), InsertSql(table.table, main_columns));
  if (!table.side_table.empty()) side_ = Statement(database.Handle(), InsertSql(table.side_table, side_columns));
}

void TableWriter::Add(const std::vector<std::string>& fields) {
  if (fields.size() != table_.fields.size()) throw Error(std::string("Неверное число полей записи"_cp));
  std::vector<std::optional<std::string>> stored;
  stored.reserve(fields.size());
  // Converts the whole record before binding, so a text that does not fit its field throws before
  // either insert runs.
  for (size_t i = 0; i < fields.size(); ++i) stored.push_back(ToStoredValue(table_.fields[i], fields[i]));
  // SQLite would pick an id of its own for a null INTEGER PRIMARY KEY, so a missing key has to be
  // caught here.
  if (!stored[table_.primary_field])
    throw Error(std::string("Поле '"_cp) + table_.fields[table_.primary_field].name +
                std::string("' должно иметь значение"_cp));
  int main_position = 1, side_position = 2;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (table_.fields[i].in_side_table)
      BindStoredValue(side_, side_position++, table_.fields[i], stored[i]);
    else
      BindStoredValue(main_, main_position++, table_.fields[i], stored[i]);
  }
  // After the loop main_position is one past the last main field, where the constructor put the
  // sort key: 9 for articles, with eight main fields. The key is built from the cp1251 input, not
  // the UTF-8 stored form, because its weights are looked up by single byte.
  if (table_.sort_key_field >= 0) main_.BindBlob(main_position, TitleSortKey(fields[table_.sort_key_field]));
  main_.Step();
  main_.Reset();
  if (side_.Handle()) {
    side_.BindInteger(1, ReadInteger(*stored[table_.primary_field]));
    side_.Step();
    side_.Reset();
  }
}

}  // namespace kalvoro
