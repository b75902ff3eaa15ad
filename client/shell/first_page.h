// Which page the program opens at start.
#pragma once
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace kalvoro {

// "СОДЕРЖАНИЕ", the table of contents of the encyclopedia.
extern const std::string_view StartPageTitle;

// True for a stored flag that reads as set: "True" in any letter case or a
// nonzero whole number. A missing value or the default "0" is false.
bool StoredFlag(const std::optional<std::string>& value);

// The top of the history (the page shown at the last close) when the stored
// RestorePage flag is set and the history is not empty; otherwise the start
// page.
std::string ChooseFirstPage(const std::optional<std::string>& restorePage,
                            const std::deque<std::string>& history);

}  // namespace kalvoro
