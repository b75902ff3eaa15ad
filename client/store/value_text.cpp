/*
 * Converts field values between cp1251 client text and stored text, and binds the stored form to
 * statements. An empty client text becomes null in ToStoredValue, and the field's null default
 * comes in only later, in BindStoredValue. An empty VER is therefore written as 0 and reads back
 * as "0", not as "".
 */
#include "store/value_text.h"

#include <array>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "text/integer_text.h"

namespace kalvoro {

using namespace literals;

namespace {

// Compares the whole text after upper-casing, so "yes" is true but "yes " is neither; nullopt
// leaves the error to the caller.
std::optional<bool> ReadBoolean(std::string_view text) {
  const std::string upper = UpperCase(text);
  static constexpr std::array<std::string_view, 4> kTrue = {"TRUE", "T", "1", "YES"};
  static constexpr std::array<std::string_view, 4> kFalse = {"FALSE", "F", "0", "NO"};
  for (auto word : kTrue)
    if (upper == word) return true;
  for (auto word : kFalse)
    if (upper == word) return false;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ToStoredValue(const FieldDef& field, std::string_view text) {
  // Tested before the type, so an empty number or boolean is a null and not an error.
  if (text.empty()) return std::nullopt;
  switch (field.type) {
    case FieldType::kInteger:
      return std::to_string(ReadInteger(text));
    case FieldType::kBoolean:
      if (const auto value = ReadBoolean(text)) return *value ? "1" : "0";
      throw Error("'" + std::string(text) + std::string("' не является логическим значением"_cp));
    case FieldType::kText:
      break;
  }
  return Cp1251ToUtf8(text);
}

std::string FromStoredValue(const FieldDef& field, const std::optional<std::string>& stored) {
  return stored ? FromStoredText(field, *stored) : std::string();
}

std::string FromStoredText(const FieldDef& field, std::string_view stored) {
  switch (field.type) {
    case FieldType::kInteger:
      return std::string(stored);
    case FieldType::kBoolean:
      // Reads anything but "0" as true. "True" and "False" are themselves accepted by ReadBoolean,
      // so the result can be stored again.
      return stored == "0" ? "False" : "True";
    case FieldType::kText:
      break;
  }
  std::string text;
  // The lossy conversion is a fallback for text the strict one refuses, and replaces whatever that
  // left in the string.
  if (!Utf8ToCp1251(stored, text)) text = Utf8ToCp1251Lossy(stored);
  return text;
}

void BindStoredValue(Statement& statement, int position, const FieldDef& field,
                     const std::optional<std::string>& stored) {
  // An explicit null would break a NOT NULL column, so the default takes its place here. Numbers
  // and booleans then bind as integers, which needs a decimal string such as ToStoredValue
  // returns.
  const std::optional<std::string> value =
      stored ? stored : (field.null_default ? std::optional<std::string>(field.null_default) : std::nullopt);
  if (!value)
    statement.BindNull(position);
  else if (field.type == FieldType::kText)
    statement.BindText(position, *value);
  else
    statement.BindInteger(position, ReadInteger(*value));
}

}  // namespace kalvoro
