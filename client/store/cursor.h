// A cursor over one table of the store: an ordered, optionally filtered view
// with a current record, positional field access and editing. Every text that
// goes in or out is cp1251.
//
// Movement follows the classic keyed-table rules that the client's loops rely on:
// - First() stands on the first record and sets Bof(); Last() stands on the last
//   record and sets Eof(). On an empty view both Bof() and Eof() are true.
// - Next() on the last record stays there and sets Eof(); Prior() on the first
//   record stays there and sets Bof(). So after a loop ran off the end, Prior()
//   moves to the record before the last one.
// - Delete() stands on the record that followed the deleted one; when none
//   follows it stands on the new last record with Eof() set.
// - A record being inserted or edited is posted by any movement, lookup, index
//   or filter change (as if Post() were called first).
// - After Post() the cursor stands on the stored record in the current order.
// - A view does not see changes made through another cursor until Refresh().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kalvoro {

class Cursor;

// A field of the current record, addressed by position.
class Field {
 public:
  Field(Cursor& cursor, int position) : cursor_(cursor), position_(position) {}
  int Position() const { return position_; }
  std::string Name() const;
  bool IsNull() const;
  // Text form: decimal for numbers, "True"/"False" for booleans, "" for null.
  std::string AsString() const;
  // Throws Error when the value does not read as a whole number.
  int64_t AsInteger() const;
  bool AsBoolean() const;
  // Converted by the field's type: whole numbers by the integer-text rule,
  // booleans from "True"/"False"/"1"/"0" (any case); "" stores null.
  // Throws Error when the text does not fit the field.
  void SetAsString(std::string_view value) const;
  void SetAsInteger(int64_t value) const;
  void SetAsBoolean(bool value) const;
  void Clear() const;

 private:
  Cursor& cursor_;
  int position_;
};

class Cursor {
 public:
  enum class State { kBrowse, kEdit, kInsert };

  // Order selection: by index name ("" = primary key) or by key field names
  // ("ID" = primary key). Saved and restored as a whole.
  struct IndexSelection {
    std::string index_name;
    std::string field_names;
    bool operator==(const IndexSelection&) const = default;
  };

  // A saved position: the record's primary key.
  using Bookmark = std::optional<int64_t>;

  virtual ~Cursor() = default;

  // --- Order ---
  virtual void SetIndexName(std::string_view name) = 0;
  virtual void SetIndexFieldNames(std::string_view field_names) = 0;
  virtual IndexSelection GetIndex() const = 0;
  virtual void SetIndex(const IndexSelection& selection) = 0;

  // --- Movement ---
  virtual void First() = 0;
  virtual void Last() = 0;
  virtual void Next() = 0;
  virtual void Prior() = 0;
  virtual bool Eof() const = 0;
  virtual bool Bof() const = 0;
  // True when the view held no records when last read.
  virtual bool IsEmpty() const = 0;
  // Records in the view (filter applied).
  virtual int RecordCount() = 0;
  // 1-based sequence number of the current record in the current order, 0 when
  // the view is empty.
  virtual int RecNo() = 0;

  // --- Lookups ---
  // First record in the current order whose named field equals the value exactly.
  virtual bool Locate(std::string_view field_name, std::string_view value) = 0;
  // First record whose key in the current index equals the value exactly. The
  // cursor does not move when nothing is found.
  virtual bool FindKey(std::string_view key) = 0;
  // First record at or after the key in the current order; Eof() when none.
  virtual void FindNearest(std::string_view key) = 0;

  // --- Fields of the current record ---
  virtual int FieldCount() const = 0;
  virtual std::string FieldName(int position) const = 0;
  // Position of the named field (names compare without case); throws Error for
  // an unknown name.
  virtual int FieldIndex(std::string_view name) const = 0;
  Field Fields(int position) { return Field(*this, position); }
  Field FieldByName(std::string_view name) { return Field(*this, FieldIndex(name)); }

  // --- Editing ---
  virtual State GetState() const = 0;
  // Starts a new record with every field null.
  virtual void Insert() = 0;
  // Starts changing the current record; throws Error on an empty view.
  virtual void Edit() = 0;
  // Stores the record being inserted or edited, then flushes it to disk.
  virtual void Post() = 0;
  virtual void Cancel() = 0;
  // Deletes the current record; throws Error on an empty view.
  virtual void Delete() = 0;

  // --- Filter ---
  // Filter expression: one or more "FIELD = VALUE" terms joined by AND, where
  // VALUE is TRUE, FALSE, a number or a quoted text. Throws Error when the text
  // cannot be understood (checked when filtering is switched on).
  virtual void SetFilter(std::string_view expression) = 0;
  virtual std::string Filter() const = 0;
  virtual void SetFiltered(bool on) = 0;
  virtual bool Filtered() const = 0;

  // --- Position ---
  virtual Bookmark GetBookmark() const = 0;
  // Returns false (and stays) when the record is gone or outside the view.
  virtual bool GotoBookmark(const Bookmark& bookmark) = 0;
  // Re-reads the view, keeping the current record when it still exists.
  virtual void Refresh() = 0;

  // --- Field access used by Field ---
  virtual bool FieldIsNull(int position) = 0;
  virtual std::string FieldAsString(int position) = 0;
  virtual void SetFieldAsString(int position, std::string_view value) = 0;
  virtual void ClearField(int position) = 0;
};

}  // namespace kalvoro
