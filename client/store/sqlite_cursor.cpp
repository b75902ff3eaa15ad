/*
 * Moves through, looks up and edits the records of one SQLite table in the order of a chosen
 * index. Records sit in a window, rows_, with pos_ on the current one; a step past its edge
 * fetches the next batch by the current record's key, so no statement stays open between calls.
 * Fields that a batch leaves out are loaded when first asked for. Edits collect in edit_ until
 * Post writes them, and a move, a lookup or a change of order or filter posts a pending edit
 * first. Cached SQL that depends on order or filter has to be dropped when either changes.
 */
#include "store/sqlite_cursor.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "store/flush_check.h"
#include "text/integer_text.h"
#include "store/title_sort_key.h"
#include "store/value_text.h"

namespace kalvoro {

using namespace literals;

namespace {

constexpr int kFirstBatch = 32;
constexpr int kLargestBatch = 4096;

// Resets a cached statement when the scope ends, so that no read stays open.
class ResetOnExit {
 public:
  explicit ResetOnExit(Statement& statement) : statement_(statement) {}
  ~ResetOnExit() { statement_.Reset(); }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  Statement& statement_;
};


std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (const auto& part : parts) {
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

// A column's value in the stored form the cursor keeps.
std::optional<std::string> ColumnValue(const Statement& statement, int column) {
  if (statement.ColumnIsNull(column)) return std::nullopt;
  // Integers become decimal text, the same form ReadRow gives them, so a field reads alike
  // whichever way it was loaded.
  if (statement.ColumnType(column) == SQLITE_INTEGER) return std::to_string(statement.ColumnInteger(column));
  return std::string(statement.ColumnText(column));
}

}  // namespace

// An empty read_ahead means every field of the main table is fetched with each batch. The set is a
// bit mask in an unsigned int, so field positions must stay below its width. With fields 0 to 3,
// read_ahead {2} and one index keyed on field 0, the mask is binary 101.
SqliteCursor::SqliteCursor(Database& database, const TableDef& table, FlushFailureReporter& reporter,
                           std::string fixed_filter, bool read_only, std::string_view index_name,
                           const std::vector<int>& read_ahead)
    : database_(database),
      table_(table),
      reporter_(reporter),
      fixed_filter_(std::move(fixed_filter)),
      read_only_(read_only) {
  for (int field : read_ahead) read_ahead_ |= 1u << field;
  // Index keys are always read ahead, because BindKey takes the place to continue from out of the
  // row itself.
  for (const IndexDef& index : table.indexes) read_ahead_ |= 1u << index.key_field;
  for (int i = 0; i < FieldCount(); ++i) {
    if (read_ahead.empty()) read_ahead_ |= 1u << i;
    // Batches select from the main table alone, so side table fields must not be in the mask;
    // LoadCell reads them one at a time.
    if (table.fields[i].in_side_table) read_ahead_ &= ~(1u << i);
  }
  // This also runs the first query: choosing the order ends in Reorder, which fetches the first
  // batch. An unknown index name therefore throws from the constructor.
  SetIndexName(index_name);
}

SqliteCursor::~SqliteCursor() = default;

void SqliteCursor::Fail(std::string_view message) const { throw Error(std::string(message)); }

// --- SQL ---

void SqliteCursor::ExecCached(const std::string& sql) {
  Statement& statement = Prepared(sql);
  ResetOnExit reset(statement);
  statement.Step();
}

namespace {

// SQLite switches autocommit off while a transaction is open, so this holds from BEGIN to COMMIT
// and stops holding once SQLite has rolled the transaction back by itself.
bool InBatch(Database& database) { return !sqlite3_get_autocommit(database.Handle()); }

// Undoes one record's savepoint; the batch around it goes on (unless SQLite
// already rolled the whole transaction back).
void RollBackRecord(Database& database) {
  // ROLLBACK TO undoes the changes but leaves the savepoint open, hence the RELEASE after it.
  if (InBatch(database))
    sqlite3_exec(database.Handle(), "ROLLBACK TO record; RELEASE record", nullptr, nullptr, nullptr);
}

}  // namespace

void SqliteCursor::RollBack() {
  // After some errors SQLite has already ended the transaction, and a ROLLBACK would then fail
  // with nothing to undo.
  if (!sqlite3_get_autocommit(database_.Handle()))
    sqlite3_exec(database_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

// Statements are cached by their SQL text, so record values are bound and not written into the
// text; otherwise each value would add an entry. A caller must reset the statement when done,
// since the next one with the same text gets the same object.
Statement& SqliteCursor::Prepared(const std::string& sql) {
  auto it = statements_.find(sql);
  if (it == statements_.end()) it = statements_.emplace(sql, Statement(database_.Handle(), sql)).first;
  return it->second;
}

// Placeholders come in a fixed order: the filter terms first, then those of condition. The parts
// are joined by AND without parentheses, so a fixed filter with an OR at its top level has to
// bring its own. It must hold no placeholders either, as BindFilter numbers the filter terms from
// 1.
std::string SqliteCursor::WhereSql(const std::string& condition) const {
  std::vector<std::string> parts;
  if (!fixed_filter_.empty()) parts.push_back(fixed_filter_);
  for (const auto& term : filter_terms_) parts.push_back(table_.fields[term.field].column + " = ?");
  if (!condition.empty()) parts.push_back(condition);
  return parts.empty() ? std::string() : " WHERE " + Join(parts, " AND ");
}

// Returns the next free position, where the values of the condition start: 3 after two filter
// terms, 1 without a filter.
int SqliteCursor::BindFilter(Statement& statement) const {
  int position = 1;
  for (const auto& term : filter_terms_) BindStoredValue(statement, position++, table_.fields[term.field], term.value);
  return position;
}

// Column 0 is the id and the read-ahead fields follow in field order; ReadRow counts on this. A
// limit is the last placeholder, so it is bound after the key.
std::string SqliteCursor::SelectSql(const std::string& condition, bool backward, bool limited) const {
  std::vector<std::string> columns = {"id"};
  for (int i = 0; i < FieldCount(); ++i)
    if (ReadAhead(i)) columns.push_back(table_.fields[i].column);
  const IndexDef& index = CurrentIndex();
  // Reading a descending index backward is ascending again, so only one of the two being set gives
  // DESC.
  const char* direction = (index.descending != backward) ? " DESC" : "";
  std::string sql = "SELECT " + Join(columns, ", ") + " FROM " + table_.table + WhereSql(condition) +
                    " ORDER BY " + index.order_column + direction;
  // The id breaks ties between equal keys and must run in the same direction, or the pair
  // comparison in KeyCondition would not match this order.
  if (index.order_column != "id") sql += std::string(", id") + direction;
  if (limited) sql += " LIMIT ?";
  return sql;
}

// Selects the rows beyond a given one in the direction of travel. Comparing key and id as a pair
// lets a batch end between equal keys without losing or repeating a row: going forward from key B,
// id 5, both B with id 6 and C with id 1 qualify, while B with id 5 does so only when inclusive.
std::string SqliteCursor::KeyCondition(bool backward, bool inclusive) const {
  const IndexDef& index = CurrentIndex();
  std::string op = (index.descending != backward) ? "<" : ">";
  if (inclusive) op += "=";
  if (index.order_column == "id") return "id " + op + " ?";
  return "(" + index.order_column + ", id) " + op + " (?, ?)";
}

// Binds as many values as KeyCondition has placeholders, one in id order and two otherwise, and
// moves position past them. The row's key field must be loaded.
void SqliteCursor::BindKey(Statement& statement, int& position, const Row& row) const {
  // The order value follows from the row: its key field, or the sort key of it.
  const IndexDef& index = CurrentIndex();
  if (index.order_column != "id") {
    const FieldDef& field = table_.fields[index.key_field];
    if (index.order_column == table_.sort_key_column)
      statement.BindBlob(position++, TitleSortKey(FromStoredValue(field, row.Get(index.key_field))));
    else
      BindStoredValue(statement, position++, field, row.Get(index.key_field));
  }
  statement.BindInteger(position++, row.id);
}

// Expects the columns as SelectSql lays them out. Fields that were not selected still get a null
// entry, marked as not loaded, so entries keep the table's field positions: with fields 0 and 2
// read ahead, columns 1 and 2 go to entries 0 and 2.
SqliteCursor::Row SqliteCursor::ReadRow(Statement& statement) const {
  Row row;
  row.id = statement.ColumnInteger(0);
  const size_t count = table_.fields.size();
  int column = 1;
  for (size_t i = 0; i < count; ++i) {
    if (!ReadAhead(static_cast<int>(i))) {
      row.Append(std::nullopt);
      row.SetLoaded(static_cast<int>(i), false);
      continue;
    }
    switch (statement.ColumnType(column)) {
      case SQLITE_NULL:
        row.Append(std::nullopt);
        break;
      case SQLITE_INTEGER: {  // cheaper than SQLite's own conversion to text
        // A 64-bit integer takes at most 20 characters with its sign, so the conversion cannot run
        // out of room.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, statement.ColumnInteger(column)).ptr;
        row.Append(std::string_view(digits, static_cast<size_t>(end - digits)));
        break;
      }
      default:
        row.Append(statement.ColumnText(column));
    }
    ++column;
  }
  return row;
}

// Returns up to limit rows in the direction of travel, so a backward batch has the nearest row
// first and callers reverse it. Without from it starts at the end of the order that the direction
// leaves from. Fewer rows than limit means there are no more that way.
std::vector<SqliteCursor::Row> SqliteCursor::FetchBatch(const Row* from, bool backward, bool inclusive,
                                                        int limit) {
  Statement& statement = Prepared(SelectSql(from ? KeyCondition(backward, inclusive) : "", backward, true));
  ResetOnExit reset(statement);
  int position = BindFilter(statement);
  if (from) BindKey(statement, position, *from);
  statement.BindInteger(position, limit);
  std::vector<Row> rows;
  rows.reserve(static_cast<size_t>(limit));
  while (statement.Step()) rows.push_back(ReadRow(statement));
  return rows;
}

// Gives the first row in the current order that meets both the condition and the filter, so a
// record the filter hides is not found. values and fields run in parallel, one pair for each
// placeholder in the condition.
std::optional<SqliteCursor::Row> SqliteCursor::FetchWhere(
    const std::string& condition, const std::vector<std::optional<std::string>>& values,
    const std::vector<const FieldDef*>& fields) {
  Statement& statement = Prepared(SelectSql(condition, false, true));
  ResetOnExit reset(statement);
  int position = BindFilter(statement);
  for (size_t i = 0; i < values.size(); ++i) BindStoredValue(statement, position++, *fields[i], values[i]);
  statement.BindInteger(position, 1);
  if (!statement.Step()) return std::nullopt;
  return ReadRow(statement);
}

// Reads a single field by record id, from the side table if it lives there. A missing row and a
// null column both come out as null.
void SqliteCursor::LoadCell(Row& row, int position) {
  const FieldDef& field = table_.fields[position];
  const std::string& table = field.in_side_table ? table_.side_table : table_.table;
  Statement& statement = Prepared("SELECT " + field.column + " FROM " + table + " WHERE id = ?");
  ResetOnExit reset(statement);
  statement.BindInteger(1, row.id);
  std::optional<std::string> value;
  if (statement.Step() && !statement.ColumnIsNull(0)) value.emplace(statement.ColumnText(0));
  row.Set(position, value);
}

// Fills all read-ahead fields still missing with one query. If the record is gone by now, they
// become null.
void SqliteCursor::LoadReadAhead(Row& row) {
  std::vector<int> missing;
  std::vector<std::string> columns;
  for (int i = 0; i < FieldCount(); ++i) {
    if (!ReadAhead(i) || row.IsLoaded(i)) continue;
    missing.push_back(i);
    columns.push_back(table_.fields[i].column);
  }
  if (missing.empty()) return;
  Statement& statement = Prepared("SELECT " + Join(columns, ", ") + " FROM " + table_.table + " WHERE id = ?");
  ResetOnExit reset(statement);
  statement.BindInteger(1, row.id);
  const bool found = statement.Step();
  for (size_t c = 0; c < missing.size(); ++c)
    row.Set(missing[c], found ? ColumnValue(statement, static_cast<int>(c)) : std::nullopt);
}

// After LocateKey, the first request for any read-ahead field brings in the rest of them as well,
// while a field outside that set costs a query of its own.
void SqliteCursor::LoadMissing(Row& row, int position) {
  if (ReadAhead(position))
    LoadReadAhead(row);
  else
    LoadCell(row, position);
}

// --- Position ---

void SqliteCursor::StandOn(Row row, std::optional<int> rec_no) {
  // The window shrinks to this one row. Neither end counts as reached, so the next step either way
  // has to ask the database. An empty rec_no means the number is unknown and RecNo counts it when
  // asked.
  rows_.clear();
  rows_.push_back(std::move(row));
  pos_ = 0;
  eof_ = bof_ = false;
  window_reaches_end_ = window_reaches_start_ = false;
  rec_no_ = rec_no;
}

void SqliteCursor::SetEmpty() {
  rows_.clear();
  pos_ = 0;
  // An empty set is at its start and its end at once, so loops in either direction stop
  // immediately.
  eof_ = bof_ = true;
  window_reaches_end_ = window_reaches_start_ = true;
  rec_no_ = 0;
}

void SqliteCursor::CheckBrowseMode() {
  // Leaving a record saves it: whatever moves the cursor goes through here, and an exception from
  // Post stops the move.
  if (state_ != State::kBrowse) Post();
}

// Batches double while the scan keeps its direction: 32, 64, 128 and so on up to 4096. Turning
// round sets the other direction back to 0, so it starts from 32 again.
int SqliteCursor::NextBatchSize(bool backward) {
  int& size = backward ? backward_batch_ : forward_batch_;
  (backward ? forward_batch_ : backward_batch_) = 0;
  size = size == 0 ? kFirstBatch : std::min(size * 2, kLargestBatch);
  return size;
}

void SqliteCursor::First() {
  CheckBrowseMode();
  forward_batch_ = backward_batch_ = 0;
  const int limit = NextBatchSize(false);
  rows_ = FetchBatch(nullptr, false, false, limit);
  if (rows_.empty()) return SetEmpty();
  pos_ = 0;
  bof_ = true;
  eof_ = false;
  window_reaches_start_ = true;
  // A batch that came back short proves there is nothing after it. A full one leaves the question
  // open until Next asks again.
  window_reaches_end_ = static_cast<int>(rows_.size()) < limit;
  rec_no_ = 1;
}

void SqliteCursor::Last() {
  CheckBrowseMode();
  forward_batch_ = backward_batch_ = 0;
  const int limit = NextBatchSize(true);
  rows_ = FetchBatch(nullptr, true, false, limit);
  if (rows_.empty()) return SetEmpty();
  // The batch was read from the end backward, while the window is kept in the order of the index.
  std::reverse(rows_.begin(), rows_.end());
  pos_ = rows_.size() - 1;
  eof_ = true;
  bof_ = false;
  window_reaches_end_ = true;
  window_reaches_start_ = static_cast<int>(rows_.size()) < limit;
  // The last record's number equals the number of rows only if the whole set fitted into the
  // batch: 10 rows with a limit of 32 give 10, while 32 rows leave it unknown.
  rec_no_ = window_reaches_start_ ? std::optional<int>(static_cast<int>(rows_.size())) : std::nullopt;
}

void SqliteCursor::Next() {
  CheckBrowseMode();
  if (rows_.empty()) return SetEmpty();
  // At the end the cursor stays on the last row and only eof_ changes.
  if (pos_ + 1 >= rows_.size()) {
    if (window_reaches_end_) {
      eof_ = true;
      return;
    }
    const int limit = NextBatchSize(false);
    // The current row supplies the key, so the fetch must come before it is moved into the new
    // window. An empty batch leaves the window as it was.
    std::vector<Row> batch = FetchBatch(&Current(), false, false, limit);
    if (batch.empty()) {
      window_reaches_end_ = true;
      eof_ = true;
      return;
    }
    std::vector<Row> window;
    window.reserve(batch.size() + 1);
    // The current row is carried over as the first of the new window, so one step back needs no
    // query.
    window.push_back(std::move(Current()));
    std::move(batch.begin(), batch.end(), std::back_inserter(window));
    rows_ = std::move(window);
    pos_ = 0;
    window_reaches_start_ = false;
    // The carried-over row does not count as fetched: with a limit of 64 and 10 rows read, the
    // window has 11 and 10 is below 64.
    window_reaches_end_ = static_cast<int>(rows_.size()) - 1 < limit;
  }
  ++pos_;
  eof_ = bof_ = false;
  // The number is only carried along if it is known; otherwise RecNo counts it later.
  if (rec_no_) ++*rec_no_;
}

void SqliteCursor::Prior() {
  CheckBrowseMode();
  if (rows_.empty()) return SetEmpty();
  if (pos_ == 0) {
    if (window_reaches_start_) {
      bof_ = true;
      eof_ = false;
      return;
    }
    const int limit = NextBatchSize(true);
    std::vector<Row> batch = FetchBatch(&Current(), true, false, limit);
    if (batch.empty()) {
      window_reaches_start_ = true;
      bof_ = true;
      eof_ = false;
      return;
    }
    // Taken before the batch is moved into the window, as its size can't be relied on afterwards.
    const bool reaches_start = static_cast<int>(batch.size()) < limit;
    Row current = std::move(Current());
    std::reverse(batch.begin(), batch.end());
    rows_ = std::move(batch);
    // The current row goes behind the reversed batch and the step below lands on its neighbour:
    // from row 7, a batch of 6, 5, 4 becomes 4, 5, 6, 7 and the cursor ends on 6.
    rows_.push_back(std::move(current));
    pos_ = rows_.size() - 1;
    window_reaches_end_ = false;
    window_reaches_start_ = reaches_start;
  }
  --pos_;
  eof_ = bof_ = false;
  if (rec_no_) --*rec_no_;
}

int SqliteCursor::RecordCount() {
  // Counted under the fixed filter and the current one, then kept for later calls.
  if (!record_count_) {
    Statement& statement = Prepared("SELECT count(*) FROM " + table_.table + WhereSql(""));
    ResetOnExit reset(statement);
    BindFilter(statement);
    statement.Step();
    record_count_ = static_cast<int>(statement.ColumnInteger(0));
  }
  return *record_count_;
}

int SqliteCursor::RecNo() {
  if (rows_.empty()) return 0;
  if (!rec_no_) {
    // Counts the rows strictly before the current one in the index order, ties split by id. Four
    // of them make this record number 5, and Next and Prior keep the number up to date from there.
    Statement& statement = Prepared("SELECT count(*) FROM " + table_.table + WhereSql(KeyCondition(true, false)));
    ResetOnExit reset(statement);
    int position = BindFilter(statement);
    BindKey(statement, position, Current());
    statement.Step();
    rec_no_ = static_cast<int>(statement.ColumnInteger(0)) + 1;
  }
  return *rec_no_;
}

// --- Order ---

void SqliteCursor::SetIndexName(std::string_view name) {
  CheckBrowseMode();
  // Both names are upper-cased, so case does not matter. An empty name finds an index only if the
  // table defines one with an empty name.
  const std::string upper = UpperCase(name);
  for (size_t i = 0; i < table_.indexes.size(); ++i) {
    if (UpperCase(table_.indexes[i].name) != upper) continue;
    index_ = i;
    // Cleared so that GetIndex reports the index by name and not by an earlier field.
    index_field_names_.clear();
    return Reorder();
  }
  Fail(std::string("Нет индекса "_cp) + std::string(name));
}

void SqliteCursor::SetIndexFieldNames(std::string_view field_names) {
  if (field_names.empty()) return SetIndexName("");
  CheckBrowseMode();
  const int field = FieldIndex(field_names);
  // The text is taken as one field name, and the first index keyed on that field is chosen. The
  // name is kept as given, for GetIndex.
  for (size_t i = 0; i < table_.indexes.size(); ++i) {
    if (table_.indexes[i].key_field != field) continue;
    index_ = i;
    index_field_names_ = std::string(field_names);
    return Reorder();
  }
  Fail(std::string("Нет индекса по полю "_cp) + std::string(field_names));
}

// Fills just one of the two parts, the way the index was chosen, so that SetIndex can restore it.
Cursor::IndexSelection SqliteCursor::GetIndex() const {
  if (!index_field_names_.empty()) return {"", index_field_names_};
  return {CurrentIndex().name, ""};
}

void SqliteCursor::SetIndex(const IndexSelection& selection) {
  if (!selection.field_names.empty()) return SetIndexFieldNames(selection.field_names);
  SetIndexName(selection.index_name);
}

// Keeps the cursor on its record if it can still be found, and otherwise goes to the first one.
// The key lookup has to go, since its SQL names the previous index's key column.
void SqliteCursor::Reorder() {
  key_lookup_ = nullptr;
  InvalidateCounts();
  forward_batch_ = backward_batch_ = 0;
  if (!rows_.empty() && GotoBookmark(Current().id)) return;
  First();
}

// --- Lookups ---

bool SqliteCursor::Locate(std::string_view field_name, std::string_view value) {
  CheckBrowseMode();
  const int position = FieldIndex(field_name);
  const FieldDef& field = table_.fields[position];
  // A value that converts to null is searched with IS NULL, because an equals comparison with null
  // matches nothing in SQL. That condition has no placeholder, hence the empty lists further down.
  const std::optional<std::string> stored = ToStoredValue(field, value);
  // The current index's own key takes the shorter way, through a prepared statement that reads
  // only the id and the key.
  if (position == CurrentIndex().key_field && stored && !field.in_side_table) return LocateKey(*stored);
  std::string condition;
  if (!stored)
    condition = field.column + " IS NULL";
  else if (field.in_side_table)
    condition = "id IN (SELECT id FROM " + table_.side_table + " WHERE " + field.column + " = ?)";
  else
    condition = field.column + " = ?";
  std::optional<Row> row = stored ? FetchWhere(condition, {stored}, {&field}) : FetchWhere(condition, {}, {});
  // A miss leaves the cursor on the row it had.
  if (!row) return false;
  StandOn(std::move(*row), std::nullopt);
  return true;
}

// Made on first use and kept until the order or the filter changes, as its text contains both.
Statement& SqliteCursor::KeyLookup() {
  if (!key_lookup_) {
    // Records with equal keys share their place in the order: the record id
    // alone decides between them, so the key's own index answers.
    const IndexDef& index = CurrentIndex();
    const std::string& column = table_.fields[index.key_field].column;
    key_lookup_ = &Prepared("SELECT id, " + column + " FROM " + table_.table + WhereSql(column + " = ?") + " ORDER BY id" +
                            (index.descending ? " DESC" : "") + " LIMIT 1");
  }
  return *key_lookup_;
}

bool SqliteCursor::FindKey(std::string_view key) {
  return Locate(table_.fields[CurrentIndex().key_field].name, key);
}

bool SqliteCursor::LocateKey(const std::string& stored) {
  const int key_field = CurrentIndex().key_field;
  Statement& statement = KeyLookup();
  ResetOnExit reset(statement);
  // The filter's placeholders come before the key's in the SQL, so the key is bound at the
  // position returned here.
  const int position = BindFilter(statement);
  BindStoredValue(statement, position, table_.fields[key_field], stored);
  if (!statement.Step()) return false;
  // Only the id and the key are known: the other fields are read when first asked for.
  Row row(FieldCount());
  row.id = statement.ColumnInteger(0);
  // Without these marks the fields would pass for nulls, and neither FieldIsNull nor Edit would
  // load them.
  for (int i = 0; i < FieldCount(); ++i) row.SetLoaded(i, false);
  row.Set(key_field, ColumnValue(statement, 1));
  StandOn(std::move(row), std::nullopt);
  return true;
}

void SqliteCursor::FindNearest(std::string_view key) {
  CheckBrowseMode();
  const IndexDef& index = CurrentIndex();
  const FieldDef& field = table_.fields[index.key_field];
  const bool by_sort_key = index.order_column == table_.sort_key_column;
  // Title order compares the sort key made from the text, so the key needs no stored form there.
  // Under other indexes a key that converts to null has no place to look for, and the cursor goes
  // to the first record.
  std::optional<std::string> value = by_sort_key ? std::optional<std::string>() : ToStoredValue(field, key);
  if (!by_sort_key && !value) return First();
  // Stands on the first record at or after the key in index order; for a descending index that is
  // at or below it. With keys B, D and F ascending, C finds D, while G finds nothing and leaves
  // the cursor on F with eof_ set.
  Statement& statement = Prepared(SelectSql(index.order_column + (index.descending ? " <= ?" : " >= ?"), false, true));
  ResetOnExit reset(statement);
  int position = BindFilter(statement);
  if (by_sort_key)
    statement.BindBlob(position++, TitleSortKey(key));
  else
    BindStoredValue(statement, position++, field, value);
  statement.BindInteger(position, 1);
  if (statement.Step()) return StandOn(ReadRow(statement), std::nullopt);
  Last();
  eof_ = true;
}

// --- Fields ---

std::string SqliteCursor::FieldName(int position) const {
  CheckPosition(position);
  return table_.fields[position].name;
}

int SqliteCursor::FieldIndex(std::string_view name) const {
  // Only the name asked for is upper-cased, so the table definition has to hold its field names in
  // upper case.
  const std::string upper = UpperCase(name);
  for (size_t i = 0; i < table_.fields.size(); ++i)
    if (table_.fields[i].name == upper) return static_cast<int>(i);
  Fail(std::string("Нет поля "_cp) + std::string(name));
}

void SqliteCursor::CheckPosition(int position) const {
  if (position < 0 || position >= FieldCount()) Fail(std::string("Нет поля с номером "_cp) + std::to_string(position));
}

// Reads the current record while browsing and the edit buffer otherwise; with no current record,
// every field is null.
bool SqliteCursor::FieldIsNull(int position) {
  CheckPosition(position);
  Row* row = state_ == State::kBrowse ? (rows_.empty() ? nullptr : &Current()) : &edit_;
  if (!row) return true;
  // An entry that is not loaded holds a null of its own, so it must be loaded before the answer
  // means anything.
  if (!row->IsLoaded(position)) LoadMissing(*row, position);
  return row->IsNull(position);
}

std::string SqliteCursor::FieldAsString(int position) {
  // This call also checks the position and loads the field, so the code below can rely on an
  // existing row with its value in place.
  if (FieldIsNull(position)) return {};
  const Row& row = state_ == State::kBrowse ? Current() : edit_;
  return FromStoredText(table_.fields[position], row.View(position));
}

void SqliteCursor::SetFieldAsString(int position, std::string_view value) {
  CheckPosition(position);
  if (state_ == State::kBrowse) Fail("Таблица не в режиме вставки или правки"_cp);
  edit_.Set(position, ToStoredValue(table_.fields[position], value));
}

void SqliteCursor::ClearField(int position) { SetFieldAsString(position, ""); }

// --- Editing ---

void SqliteCursor::Insert() {
  if (read_only_) Fail("Таблица открыта только для чтения"_cp);
  // A pending edit is posted before the new one starts, so two inserts in a row store both
  // records.
  CheckBrowseMode();
  const size_t count = table_.fields.size();
  edit_ = Row(static_cast<int>(count));
  state_ = State::kInsert;
}

void SqliteCursor::Edit() {
  if (read_only_) Fail("Таблица открыта только для чтения"_cp);
  // A record already being edited or inserted keeps the values set so far.
  if (state_ != State::kBrowse) return;
  if (rows_.empty()) Fail("Нет текущей записи"_cp);
  // Post writes every field back, not only the changed ones. One left unloaded here would
  // overwrite the stored value with null.
  for (int i = 0; i < FieldCount(); ++i)
    if (!Current().IsLoaded(i)) LoadMissing(Current(), i);
  edit_ = Current();
  state_ = State::kEdit;
}

// Drops the edit buffer without moving the cursor. Post also ends with it, whether the write
// succeeded or not.
void SqliteCursor::Cancel() {
  state_ = State::kBrowse;
  edit_ = Row{};
}

void SqliteCursor::WriteMainRow() {
  const bool inserting = state_ == State::kInsert;
  std::vector<std::string> columns;
  std::vector<int> fields;
  for (int i = 0; i < FieldCount(); ++i) {
    if (table_.fields[i].in_side_table) continue;
    columns.push_back(table_.fields[i].column);
    fields.push_back(i);
  }
  // The sort key is derived from another field, so it is written along with every record; it comes
  // after the fields, in the order the values are bound.
  if (table_.sort_key_field >= 0) columns.push_back(table_.sort_key_column);

  std::string sql;
  if (inserting) {
    sql = "INSERT INTO " + table_.table + " (" + Join(columns, ", ") + ") VALUES (" +
          Join(std::vector<std::string>(columns.size(), "?"), ", ") + ")";
  } else {
    for (auto& column : columns) column += " = ?";
    sql = "UPDATE " + table_.table + " SET " + Join(columns, ", ") + " WHERE id = ?";
  }
  Statement& write = Prepared(sql);
  ResetOnExit reset(write);
  int position = 1;
  for (int field : fields) BindStoredValue(write, position++, table_.fields[field], edit_.Get(field));
  if (table_.sort_key_field >= 0)
    write.BindBlob(position++, TitleSortKey(FromStoredValue(table_.fields[table_.sort_key_field],
                                                             edit_.Get(table_.sort_key_field))));
  // The row is found by the id it had before the edit, which lets the edit change the primary
  // field.
  if (!inserting) write.BindInteger(position, Current().id);
  write.Step();
}

void SqliteCursor::WriteSideRow() {
  if (table_.side_table.empty()) return;
  const int64_t new_id = ReadInteger(edit_.View(table_.primary_field));
  // An edited record's side row is deleted and inserted anew, not updated. Changing the id from 5
  // to 8 removes the row under 5 and adds one under 8.
  if (state_ != State::kInsert) {
    Statement& remove = Prepared("DELETE FROM " + table_.side_table + " WHERE id = ?");
    ResetOnExit reset_remove(remove);
    remove.BindInteger(1, Current().id);
    remove.Step();
  }
  std::vector<std::string> side_columns = {"id"};
  std::vector<int> side_fields;
  for (int i = 0; i < FieldCount(); ++i) {
    if (!table_.fields[i].in_side_table) continue;
    side_columns.push_back(table_.fields[i].column);
    side_fields.push_back(i);
  }
  Statement& side = Prepared("INSERT INTO " + table_.side_table + " (" + Join(side_columns, ", ") + ") VALUES (" +
                             Join(std::vector<std::string>(side_columns.size(), "?"), ", ") + ")");
  ResetOnExit reset_side(side);
  side.BindInteger(1, new_id);
  int position = 2;
  for (int field : side_fields) BindStoredValue(side, position++, table_.fields[field], edit_.Get(field));
  side.Step();
}

void SqliteCursor::Post() {
  if (state_ == State::kBrowse) return;
  // A record without a primary key can't be stored: the edit is discarded before the exception, so
  // the cursor is back to browsing.
  if (edit_.IsNull(table_.primary_field)) {
    Cancel();
    Fail(std::string("Поле '"_cp) + table_.fields[table_.primary_field].name + std::string("' должно иметь значение"_cp));
  }
  // Read now because Cancel empties the edit buffer, and the id is needed afterwards to undo the
  // row or find it again.
  const int64_t id = ReadInteger(edit_.View(table_.primary_field));
  // Inside a transaction the caller opened (a batch of records), a changed
  // record is a savepoint of it, flushed with the batch; outside one, a
  // transaction of its own. A new record in a batch goes without: a savepoint
  // copies every page the record touches, the bulk of storing it, while each
  // of its rows is written by one statement, whole or not at all, and a side
  // row that fails takes the main row with it.
  const bool in_batch = InBatch(database_);
  const bool own_savepoint = !in_batch || state_ != State::kInsert;
  // Tells which part of an insert failed. If the main row itself was refused, for instance for an
  // id already in use, removing by id would delete the record that was there before.
  bool main_row_written = false;
  try {
    if (own_savepoint) ExecCached(in_batch ? "SAVEPOINT record" : "BEGIN IMMEDIATE");
    WriteMainRow();
    main_row_written = true;
    WriteSideRow();
    if (own_savepoint) ExecCached(in_batch ? "RELEASE record" : "COMMIT");
  } catch (const SqliteError& error) {
    if (own_savepoint)
      in_batch ? RollBackRecord(database_) : RollBack();
    else if (main_row_written)
      RemoveNewMainRow(id);
    Cancel();
    InvalidateCounts();
    // A failure without a message here is an ordinary error and is thrown; one with a message goes
    // to the reporter.
    const auto message = FlushFailureMessage(error.Code(), error.what());
    if (!message) throw Error(std::string("Запись не сохранена: "_cp) + error.what());
    // The record did not reach the disk: the user is told, the caller goes on.
    reporter_.ReportFlushFailure(*message);
    return;
  }
  Cancel();
  InvalidateCounts();
  const FieldDef& key = table_.fields[table_.primary_field];
  // The record is read back in its stored form, and its neighbours are fetched anew from its new
  // place. If the filter now hides it, the cursor stays on the row it had.
  if (auto row = FetchWhere("id = ?", {std::to_string(id)}, {&key})) StandOn(std::move(*row), std::nullopt);
}

void SqliteCursor::RemoveNewMainRow(int64_t id) {
  if (!InBatch(database_)) return;  // SQLite rolled the whole batch back
  try {
    Statement& remove = Prepared("DELETE FROM " + table_.table + " WHERE id = ?");
    ResetOnExit reset(remove);
    remove.BindInteger(1, id);
    remove.Step();
  } catch (const SqliteError&) {
    // Rather no batch than a batch flushed with half a record.
    RollBack();
  }
}

void SqliteCursor::Delete() {
  if (read_only_) Fail("Таблица открыта только для чтения"_cp);
  // A record being inserted has not been stored yet, so dropping the buffer is all there is to do.
  if (state_ == State::kInsert) return Cancel();
  // A pending edit of the record is discarded, not posted.
  Cancel();
  if (rows_.empty()) Fail("Нет текущей записи"_cp);
  // A copy, because its key is still needed to find the neighbours after the record is gone from
  // the table.
  const Row deleted = Current();
  const bool in_batch = InBatch(database_);
  try {
    ExecCached(in_batch ? "SAVEPOINT record" : "BEGIN IMMEDIATE");
    for (const std::string& table : {table_.table, table_.side_table}) {
      if (table.empty()) continue;
      Statement& remove = Prepared("DELETE FROM " + table + " WHERE id = ?");
      ResetOnExit reset(remove);
      remove.BindInteger(1, deleted.id);
      remove.Step();
    }
    ExecCached(in_batch ? "RELEASE record" : "COMMIT");
  } catch (const SqliteError& error) {
    // In a batch only this record's deletion is undone; outside one the whole transaction is.
    in_batch ? RollBackRecord(database_) : RollBack();
    const auto message = FlushFailureMessage(error.Code(), error.what());
    if (!message) throw Error(std::string("Запись не удалена: "_cp) + error.what());
    reporter_.ReportFlushFailure(*message);
    return;
  }
  InvalidateCounts();
  const std::optional<int> rec_no = rec_no_;
  // The next record moves up into the deleted one's number: after deleting 5 of 9, the cursor is
  // on a new 5. Deleting 9 leaves it on 8, with eof_ set. An unknown number stays unknown.
  std::vector<Row> following = FetchBatch(&deleted, false, false, 1);
  if (!following.empty()) return StandOn(std::move(following.front()), rec_no);
  std::vector<Row> preceding = FetchBatch(&deleted, true, false, 1);
  if (preceding.empty()) return SetEmpty();
  StandOn(std::move(preceding.front()), rec_no ? std::optional<int>(*rec_no - 1) : std::nullopt);
  window_reaches_end_ = true;
  eof_ = true;
}

// --- Filter ---

void SqliteCursor::ApplyFilter(bool on, std::string_view expression) {
  CheckBrowseMode();
  // Parsed before anything is changed, so an expression that makes the parser throw leaves the
  // earlier filter in force.
  std::vector<FilterTerm> terms = on ? ParseFilter(table_, expression) : std::vector<FilterTerm>{};
  filter_text_ = std::string(expression);
  filtered_ = on;
  filter_terms_ = std::move(terms);
  // Its SQL contains the old filter terms.
  key_lookup_ = nullptr;
  InvalidateCounts();
  First();
}

void SqliteCursor::SetFilter(std::string_view expression) {
  // While filtering is off the text is only stored; it is parsed when SetFiltered switches the
  // filter on.
  if (filtered_) return ApplyFilter(true, expression);
  filter_text_ = std::string(expression);
}

void SqliteCursor::SetFiltered(bool on) {
  if (on == filtered_) return;
  ApplyFilter(on, filter_text_);
}

// --- Bookmarks and refresh ---

Cursor::Bookmark SqliteCursor::GetBookmark() const {
  if (rows_.empty()) return std::nullopt;
  // A bookmark is the record's id, so it outlives the window and a change of order.
  return rows_[pos_].id;
}

bool SqliteCursor::GotoBookmark(const Bookmark& bookmark) {
  CheckBrowseMode();
  if (!bookmark) return false;
  const FieldDef& key = table_.fields[table_.primary_field];
  std::optional<Row> row = FetchWhere("id = ?", {std::to_string(*bookmark)}, {&key});
  // A record that was deleted, or that the filter hides, is reported as false and the cursor does
  // not move.
  if (!row) return false;
  StandOn(std::move(*row), std::nullopt);
  return true;
}

void SqliteCursor::Refresh() {
  CheckBrowseMode();
  InvalidateCounts();
  forward_batch_ = backward_batch_ = 0;
  // An empty set may have gained records since, so it is read from the start.
  if (rows_.empty()) return First();
  const Row current = Current();
  const FieldDef& key = table_.fields[table_.primary_field];
  if (std::optional<Row> row = FetchWhere("id = ?", {std::to_string(current.id)}, {&key}))
    return StandOn(std::move(*row), std::nullopt);
  // The old record is gone or hidden, so the cursor goes to the nearest one at or after its old
  // place, and to the last one if there is none: in id order, after 5 vanishes it stands on 6.
  std::vector<Row> nearest = FetchBatch(&current, false, true, 1);
  if (!nearest.empty()) return StandOn(std::move(nearest.front()), std::nullopt);
  Last();
}

}  // namespace kalvoro
