/*
 * Picks the page to open at start from a stored flag and the history.
 */
#include "shell/first_page.h"

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/integer_text.h"

namespace kalvoro {

using namespace literals;

const std::string_view StartPageTitle = "СОДЕРЖАНИЕ"_cp;

bool StoredFlag(const std::optional<std::string>& value) {
  if (!value) return false;
  if (LowerCase(*value) == "true") return true;
  // Text that is no whole number gives no value and counts as unset: "1" is true, "0" and
  // "garbage" are false.
  const auto number = TryReadInteger(*value);
  return number && *number != 0;
}

std::string ChooseFirstPage(const std::optional<std::string>& restorePage,
                            const std::deque<std::string>& history) {
  if (StoredFlag(restorePage) && !history.empty()) return history.front();
  return std::string(StartPageTitle);
}

}  // namespace kalvoro
