/*
 * Turns a filter such as A=1 AND B='x' into pairs of a field's index and its stored value. The
 * text is split at AND, each term at its equals sign, and the name is looked up in the table. One
 * term that cannot be understood makes the whole expression fail.
 */
#include "store/filter_expression.h"

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "store/value_text.h"

namespace kalvoro {

using namespace literals;

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Splits at the word AND (any case) standing between spaces.
std::vector<std::string_view> SplitTerms(std::string_view expression) {
  std::vector<std::string_view> terms;
  // Positions found in the upper-case copy are used on the original, so UpperCase() must keep the
  // length.
  const std::string upper = UpperCase(expression);
  size_t start = 0;
  for (size_t at = upper.find(" AND ", start); at != std::string::npos; at = upper.find(" AND ", start)) {
    terms.push_back(expression.substr(start, at - start));
    // 5 is the length of " AND ": in "A=1 AND B=2" it is found at 3 and the next term starts at 8.
    start = at + 5;
  }
  terms.push_back(expression.substr(start));
  return terms;
}

int FindField(const TableDef& table, std::string_view name) {
  const std::string upper = UpperCase(name);
  // Only the searched name is raised to upper case, so names in the table must be upper case
  // already.
  for (size_t i = 0; i < table.fields.size(); ++i)
    if (table.fields[i].name == upper) return static_cast<int>(i);
  return -1;
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

std::vector<FilterTerm> ParseFilter(const TableDef& table, std::string_view expression) {
  auto fail = [&]() -> std::vector<FilterTerm> {
    throw Error(std::string("Неверное выражение фильтра: "_cp) + std::string(expression));
  };
  std::vector<FilterTerm> terms;
  if (Trim(expression).empty()) return terms;
  for (std::string_view term : SplitTerms(expression)) {
    // The first equals sign divides the term, so a value may contain others.
    const size_t equals = term.find('=');
    if (equals == std::string_view::npos) return fail();
    const int field = FindField(table, Trim(term.substr(0, equals)));
    const std::string_view value = Unquote(Trim(term.substr(equals + 1)));
    if (field < 0 || value.empty()) return fail();
    try {
      terms.push_back({field, *ToStoredValue(table.fields[field], value)});
    } catch (const Error&) {
      return fail();
    }
  }
  return terms;
}

}  // namespace kalvoro
