// Filter texts of the cursors: "FIELD = VALUE" terms joined by AND.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/table_def.h"

namespace kalvoro {

struct FilterTerm {
  int field;
  // The value in its stored form: decimal for numbers, "1"/"0" for booleans,
  // UTF-8 for texts.
  std::string value;
};

// VALUE is TRUE, FALSE, a whole number or a text in single or double quotes.
// Throws Error naming the expression when it cannot be understood.
std::vector<FilterTerm> ParseFilter(const TableDef& table, std::string_view expression);

}  // namespace kalvoro
