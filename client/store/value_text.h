// Conversion between a field's text form in the client (cp1251) and the form
// it is stored in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/statement.h"
#include "store/table_def.h"

namespace kalvoro {

// Stored form of a client text for a field: decimal for whole numbers, "1"/"0"
// for booleans, UTF-8 for texts; nothing for "" (null). Throws Error when the
// text does not fit the field.
std::optional<std::string> ToStoredValue(const FieldDef& field, std::string_view text);

// Client text (cp1251) of a stored value; "" for null.
std::string FromStoredValue(const FieldDef& field, const std::optional<std::string>& stored);
std::string FromStoredText(const FieldDef& field, std::string_view stored);

// Binds a stored value (or the field's null default) to a statement parameter.
void BindStoredValue(Statement& statement, int position, const FieldDef& field,
                     const std::optional<std::string>& stored);

}  // namespace kalvoro
