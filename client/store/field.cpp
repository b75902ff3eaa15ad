/*
 * Reads and writes one column of a cursor, which it knows by position; numbers and booleans travel
 * as text.
 */
#include "store/cursor.h"

#include <string>

#include "text/integer_text.h"

namespace kalvoro {


std::string Field::Name() const { return cursor_.FieldName(position_); }

bool Field::IsNull() const { return cursor_.FieldIsNull(position_); }

std::string Field::AsString() const { return cursor_.FieldAsString(position_); }

int64_t Field::AsInteger() const {
  const std::string text = AsString();
  // Empty text counts as 0 and is not given to ReadInteger().
  if (text.empty()) return 0;
  return ReadInteger(text);
}

// The exact spelling SetAsBoolean() writes; "true" or "1" reads as false.
bool Field::AsBoolean() const { return AsString() == "True"; }

void Field::SetAsString(std::string_view value) const { cursor_.SetFieldAsString(position_, value); }

void Field::SetAsInteger(int64_t value) const { SetAsString(std::to_string(value)); }

void Field::SetAsBoolean(bool value) const { SetAsString(value ? "True" : "False"); }

void Field::Clear() const { cursor_.ClearField(position_); }

}  // namespace kalvoro
