// Cursor over one table of the SQLite database.
//
// Records are read in batches that follow the current order from the key of a
// known record (keyset paging), so moving through a view of any size costs the
// same per record; a batch grows while the movement continues in one
// direction. Long fields kept in the side table are read when asked for.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/cursor.h"
#include "store/program_folder.h"
#include "store/database.h"
#include "store/filter_expression.h"
#include "store/row_buffer.h"
#include "store/statement.h"
#include "store/table_def.h"

namespace kalvoro {

class SqliteCursor : public Cursor {
 public:
  // `fixed_filter` is SQL over the table's columns that is always in force
  // ("" for none). A read-only cursor refuses Insert, Edit and Delete.
  // `reporter` hears of records that could not reach the disk.
  // `read_ahead` names the fields read with every record (besides the key
  // fields of the indexes); the others are read when asked for. Empty: every
  // field outside the side table. Tables have at most 32 fields.
  SqliteCursor(Database& database, const TableDef& table, FlushFailureReporter& reporter,
               std::string fixed_filter, bool read_only, std::string_view index_name,
               const std::vector<int>& read_ahead = {});
  ~SqliteCursor() override;

  void SetIndexName(std::string_view name) override;
  void SetIndexFieldNames(std::string_view field_names) override;
  IndexSelection GetIndex() const override;
  void SetIndex(const IndexSelection& selection) override;

  void First() override;
  void Last() override;
  void Next() override;
  void Prior() override;
  bool Eof() const override { return eof_; }
  bool Bof() const override { return bof_; }
  bool IsEmpty() const override { return rows_.empty(); }
  int RecordCount() override;
  int RecNo() override;

  bool Locate(std::string_view field_name, std::string_view value) override;
  bool FindKey(std::string_view key) override;
  void FindNearest(std::string_view key) override;

  int FieldCount() const override { return static_cast<int>(table_.fields.size()); }
  std::string FieldName(int position) const override;
  int FieldIndex(std::string_view name) const override;

  State GetState() const override { return state_; }
  void Insert() override;
  void Edit() override;
  void Post() override;
  void Cancel() override;
  void Delete() override;

  void SetFilter(std::string_view expression) override;
  std::string Filter() const override { return filter_text_; }
  void SetFiltered(bool on) override;
  bool Filtered() const override { return filtered_; }

  Bookmark GetBookmark() const override;
  bool GotoBookmark(const Bookmark& bookmark) override;
  void Refresh() override;

  bool FieldIsNull(int position) override;
  std::string FieldAsString(int position) override;
  void SetFieldAsString(int position, std::string_view value) override;
  void ClearField(int position) override;

 private:
  using Row = RowBuffer;

  const IndexDef& CurrentIndex() const { return table_.indexes[index_]; }
  Statement& Prepared(const std::string& sql);
  void ExecCached(const std::string& sql);
  void RollBack();
  // Keeps the current record after the order changed.
  void Reorder();
  std::string WhereSql(const std::string& condition) const;
  int BindFilter(Statement& statement) const;
  std::string SelectSql(const std::string& condition, bool backward, bool limited) const;
  std::string KeyCondition(bool backward, bool inclusive) const;
  void BindKey(Statement& statement, int& position, const Row& row) const;
  Row ReadRow(Statement& statement) const;
  // Reads up to `limit` records in view order (reversed when backward),
  // starting after (or at) `from` when given.
  std::vector<Row> FetchBatch(const Row* from, bool backward, bool inclusive, int limit);
  std::optional<Row> FetchWhere(const std::string& condition,
                                const std::vector<std::optional<std::string>>& values,
                                const std::vector<const FieldDef*>& fields);
  void LoadCell(Row& row, int position);
  // Reads every read-ahead field a row found by its key alone still lacks.
  void LoadReadAhead(Row& row);
  void LoadMissing(Row& row, int position);
  // The prepared lookup of the first record with a given key in the current
  // order and filter; made again after either changes.
  Statement& KeyLookup();
  // Locate on the key field of the current order (a value that is not null).
  bool LocateKey(const std::string& stored);
  bool ReadAhead(int position) const { return (read_ahead_ >> position) & 1u; }
  void StandOn(Row row, std::optional<int> rec_no);
  void SetEmpty();
  void CheckBrowseMode();
  void CheckPosition(int position) const;
  void InvalidateCounts() { record_count_.reset(); }
  Row& Current() { return rows_[pos_]; }
  int NextBatchSize(bool backward);
  // The record being inserted or edited: its row in the table, then its row
  // in the side table.
  void WriteMainRow();
  void WriteSideRow();
  // Takes back the main row of a new record whose side row failed in a batch.
  void RemoveNewMainRow(int64_t id);
  void ApplyFilter(bool on, std::string_view expression);
  [[noreturn]] void Fail(std::string_view message) const;

  Database& database_;
  const TableDef& table_;
  FlushFailureReporter& reporter_;
  const std::string fixed_filter_;
  const bool read_only_;
  uint32_t read_ahead_ = 0;
  size_t index_ = 0;
  std::string index_field_names_;
  std::string filter_text_;
  bool filtered_ = false;
  std::vector<FilterTerm> filter_terms_;
  std::unordered_map<std::string, Statement> statements_;
  Statement* key_lookup_ = nullptr;  // one of statements_

  std::vector<Row> rows_;  // a window of the view in order; empty when the view is
  size_t pos_ = 0;
  bool eof_ = true;
  bool bof_ = true;
  bool window_reaches_end_ = false;
  bool window_reaches_start_ = false;
  std::optional<int> rec_no_;
  std::optional<int> record_count_;
  int forward_batch_ = 0;
  int backward_batch_ = 0;

  State state_ = State::kBrowse;
  Row edit_;
};

}  // namespace kalvoro
