// Fast filling of a table inside one transaction (building a database from
// sources). The cursors are the way to change a table the client has open.
#pragma once

#include <string>
#include <vector>

#include "database.h"
#include "statement.h"
#include "table_def.h"

namespace kalvoro {

class TableWriter {
 public:
  // Begins a transaction on `database`.
  TableWriter(Database& database, const TableDef& table);
  // Rolls back unless Commit() was called.
  ~TableWriter();
  TableWriter(const TableWriter&) = delete;
  TableWriter& operator=(const TableWriter&) = delete;

  // One record: cp1251 texts in field order, converted like a field written
  // from text. Throws Error when a value does not fit its field or the key is
  // taken.
  void Add(const std::vector<std::string>& fields);
  void Commit();

 private:
  Database& database_;
  const TableDef& table_;
  Statement main_;
  Statement side_;
  bool open_ = true;
};

}  // namespace kalvoro
