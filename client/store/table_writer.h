// Fast filling of a table with prepared inserts (building a database from
// sources); the caller wraps many records in one transaction. The cursors are
// the way to change a table the client has open.
#pragma once

#include <string>
#include <vector>

#include "store/database.h"
#include "store/statement.h"
#include "store/table_def.h"

namespace kalvoro {

class TableWriter {
 public:
  TableWriter(Database& database, const TableDef& table);
  TableWriter(const TableWriter&) = delete;
  TableWriter& operator=(const TableWriter&) = delete;

  // One record: cp1251 texts in field order, converted like a field written
  // from text. Throws Error when a value does not fit its field or the key is
  // taken.
  void Add(const std::vector<std::string>& fields);

 private:
  const TableDef& table_;
  Statement main_;
  Statement side_;
};

}  // namespace kalvoro
